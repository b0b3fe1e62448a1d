// A misuse of a standard string or container in the program throws the message the runtime
// would, as one of the class library's message-carrying exceptions, and the application's
// exception display shows it like any other error.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogWatcher.h"
#include "WinTestSupport.h"
#include "vcl/core/MessageError.h"
#include "vcl/win32/TApplication.h"

TEST(RuntimeErrors, MisusesThrowTheRuntimesMessages) {
    const char* volatile null = nullptr;
    const struct Row {
        std::function<void()> misuse;
        std::string message;
    } rows[] = {
        {[] { (void)std::string("abc").at(7); }, "basic_string::at: __n (which is 7) >= this->size() (which is 3)"},
        {[] { (void)std::string("abc").substr(5); },
         "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
        {[] {
             std::vector<int> v;
             v.reserve(v.max_size() + 1);
         },
         "vector::reserve"},
        {[&] { std::string s(null); }, "basic_string: construction from null is not valid"},
    };
    DialogWatcher dialogs;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        try {
            r.misuse();
            ADD_FAILURE() << "nothing thrown";
        } catch (const vcl::MessageError& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        } catch (...) {
            ADD_FAILURE() << "not the class library's exception: the runtime's own was linked";
        }
        dialogs.Clear();
        vcl::TApplication::Guard(r.misuse);
        ASSERT_TRUE(wintest::PumpUntil([&] { return !dialogs.Texts().empty(); }, 3000));
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{r.message + "."});
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
