// Times the clipboard's PNG encoders on a screen-like picture of 1920 x 1080 and 3840 x 2160:
// the program's zlib writer (PngWriter) at levels 1 and 6, and the platform's WIC encoder.
// Prints one line per encoder and size: median milliseconds of RUNS (default 9) and bytes.
//   png_bench.exe [RUNS]
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "vcl/core/PngWriter.h"

namespace {

// Builds one synthetic picture per size and feeds the same pixels to each encoder, so differences
// in time and bytes come from the encoders alone. Each run is timed around the whole call,
// including the repacking of 32-bit pixels into three bytes, which both paths need. The samples
// are then reduced to a median, and the byte count printed is that of the last run.
double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    // Ticks become milliseconds: at 10,000,000 ticks a second, 25,000 ticks give 2.5. Only
    // differences between two calls mean anything.
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// A desktop: flat panels, window frames, lines of "text" (short runs of dark pixels), a photo-like
// gradient in one corner. BGRX, top-down.
std::vector<uint32_t> Desktop(int w, int h) {
    std::vector<uint32_t> p(size_t(w) * h);
    // The fixed seed makes the noise, and so the compressed sizes, repeat from run to run.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0xFF3A6EA5;
            // Later tests overwrite earlier ones, so the order of these layers decides what shows.
            if (x > w / 8 && x < w * 7 / 8 && y > h / 8 && y < h * 7 / 8) c = 0xFFF0F0F0;
            if (y > h / 8 && y < h / 8 + 30 && x > w / 8 && x < w * 7 / 8) c = 0xFF2B579A;
            // Twelve of every 20 rows carry text, leaving eight blank as line spacing.
            if (x > w / 6 && x < w * 5 / 6 && y > h / 5 && y < h * 4 / 5 && (y / 4) % 5 < 3) {
                seed = seed * 1103515245 + 12345;
                // The high bits are used because the low bits of this kind of generator repeat
                // after very few steps. About one pixel in four turns dark.
                if ((seed >> 16) % 4 == 0) c = 0xFF202020;
            }
            // Drawn last, so it covers the panel where they overlap. At 1920 wide, red climbs only
            // from 0 to 63, while blue wraps every 256 steps.
            if (x < w / 4 && y > h * 3 / 4)
                c = 0xFF000000 | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x + y) & 255);
            p[size_t(y) * w + x] = c;
        }
    return p;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Nine samples give index 4, the fifth smallest; an even count gives the upper of the middle
    // two.
    return v[v.size() / 2];
}

size_t Wic(IWICImagingFactory* f, const std::vector<uint32_t>& px, int w, int h) {
    IStream* stream = nullptr;
    // TRUE makes the stream free its memory on its last release.
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    IWICBitmapEncoder* enc = nullptr;
    f->CreateEncoder(GUID_ContainerFormatPng, nullptr, &enc);
    enc->Initialize(stream, WICBitmapEncoderNoCache);
    IWICBitmapFrameEncode* frame = nullptr;
    enc->CreateNewFrame(&frame, nullptr);
    frame->Initialize(nullptr);
    frame->SetSize(w, h);
    WICPixelFormatGUID fmt = GUID_WICPixelFormat24bppBGR;
    frame->SetPixelFormat(&fmt);
    // Rows are packed without padding, matching the w * 3 stride given to WritePixels: 5760 bytes
    // at 1920 wide.
    std::vector<uint8_t> rows(size_t(w) * 3 * h);
    for (size_t i = 0; i < px.size(); ++i) {
        rows[i * 3] = uint8_t(px[i]);
        rows[i * 3 + 1] = uint8_t(px[i] >> 8);
        rows[i * 3 + 2] = uint8_t(px[i] >> 16);
    }
    HRESULT hr = frame->WritePixels(h, w * 3, UINT(rows.size()), rows.data());
    // The frame must be committed before the encoder, and both before the stream's size is read.
    frame->Commit();
    enc->Commit();
    STATSTG st{};
    stream->Stat(&st, STATFLAG_NONAME);
    frame->Release();
    enc->Release();
    stream->Release();
    return SUCCEEDED(hr) ? size_t(st.cbSize.QuadPart) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    CoInitialize(nullptr);
    IWICImagingFactory* factory = nullptr;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    const int sizes[][2] = {{1920, 1080}, {3840, 2160}};
    for (const auto& s : sizes) {
        const int w = s[0], h = s[1];
        const std::vector<uint32_t> px = Desktop(w, h);
        for (int level : {1, 6}) {
            std::vector<double> t;
            size_t bytes = 0;
            for (int i = 0; i < runs; ++i) {
                const double a = Now();
                bytes = vcl::PngWriter::Encode(
                            w, h,
                            [&](int y, uint8_t* rgb) {
                                // PngWriter asks for one row at a time in RGB order, so red comes
                                // first here, unlike the BGR rows built for WIC.
                                const uint32_t* r = px.data() + size_t(y) * w;
                                for (int x = 0; x < w; ++x) {
                                    rgb[3 * x] = uint8_t(r[x] >> 16);
                                    rgb[3 * x + 1] = uint8_t(r[x] >> 8);
                                    rgb[3 * x + 2] = uint8_t(r[x]);
                                }
                            },
                            level)
                            .size();
                t.push_back(Now() - a);
            }
            std::printf("zlib level %d  %dx%d  %.1f ms  %zu bytes\n", level, w, h, Median(t), bytes);
        }
        if (factory) {
            std::vector<double> t;
            size_t bytes = 0;
            for (int i = 0; i < runs; ++i) {
                const double a = Now();
                bytes = Wic(factory, px, w, h);
                t.push_back(Now() - a);
            }
            std::printf("WIC           %dx%d  %.1f ms  %zu bytes\n", w, h, Median(t), bytes);
        } else {
            std::printf("WIC           no factory\n");
        }
        // Shows the first size's results before the slower second one starts, even when output is
        // piped.
        std::fflush(stdout);
    }
    return 0;
}
