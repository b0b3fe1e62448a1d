// The exception classes of the class library. Handlers let them escape; the application's
// exception display shows their message in a box.
#pragma once

#include <string>

#include "vcl/core/MessageError.h"

namespace vcl {

// The base of every exception the class library raises; Message() is what the user reads.
class Exception : public MessageError {
public:
    explicit Exception(const std::string& message) : MessageError(message) {}
    std::string Message() const { return what(); }
};

// A file could not be created or written: the message in the platform's words, the file's full
// path, what stood in the way and the system's error code.
class EFCreateError : public Exception {
public:
    enum class TReason { NoPermission, FolderInTheWay, NotAFile, InUse, DiskFull, FolderGone, TooLong, BadName, Other };

    using Exception::Exception;
    EFCreateError(const std::string& message, const std::string& fileName, TReason reason, unsigned long code)
        : Exception(message), fileName_(fileName), reason_(reason), code_(code) {}
    const std::string& FileName() const { return fileName_; }
    TReason Reason() const { return reason_; }
    unsigned long Code() const { return code_; }

private:
    std::string fileName_;
    TReason reason_ = TReason::Other;
    unsigned long code_ = 0;
};

// A file could not be opened or read: the message in the platform's words and the system's
// error code.
class EFOpenError : public Exception {
public:
    EFOpenError(const std::string& message, unsigned long code) : Exception(message), code_(code) {}
    unsigned long Code() const { return code_; }

private:
    unsigned long code_ = 0;
};

// A picture's bytes are not a bitmap the reader accepts.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A window layout names something unknown or holds a value that does not fit.
class ELayoutError : public Exception {
public:
    using Exception::Exception;
};

// The screen could not be copied (no screen device context, or the block copy failed).
class ECaptureError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vcl
