// Layout reader and schema: the trees good layouts give, and the line and message of bad ones.
#include "vcl/core/LayoutReader.h"
#include "vcl/core/LayoutSchema.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Blank lines, comments, tabs, CRLF and keywords in any case, around a valid two-control form.
const char kSelector[] =
    "// selector window\r\n"
    "object Form1: TForm1\r\n"
    "  Left = 192\r\n"
    "\tBorderStyle = bsNone\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Height = -11\r\n"
    "  HorzScrollBar.Visible = False\r\n"
    "  OnActivate = FormActivate\r\n"
    "\r\n"
    "  OBJECT Fondo: TImage\r\n"
    "    Hint = '_Busque y Sit'#250'e la Imagen !'\r\n"
    "    ShowHint = true\r\n"
    "    Picture = 'FONDO'\r\n"
    "    OnMouseDown = FondoMouseDown\r\n"
    "  End\r\n"
    "  object Timer1 : TTimer\r\n"
    "    Interval = 10\r\n"
    "  end\r\n"
    "end\r\n"
    "   // nothing but comments after the root\r\n";

TEST(LayoutReader, ReadsTreeWithNamesClassesLinesAndValues) {
    LayoutNode root = LayoutReader::Parse(kSelector, "selector.form");
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    EXPECT_EQ(root.line, 2);

    // The size checks are ASSERTs because the indexing after them would be undefined on a shorter
    // vector; a failure leaves the test at once.
    ASSERT_EQ(root.properties.size(), 6u);
    const LayoutProperty& left = root.properties[0];
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(left.line, 3);
    EXPECT_EQ(left.value.kind, LayoutValueKind::Integer);
    EXPECT_EQ(left.value.integer, 192);
    EXPECT_EQ(root.properties[1].value.kind, LayoutValueKind::Identifier);
    EXPECT_EQ(root.properties[1].value.text, "bsNone");
    // A dotted name stays one property name; the tree gets no separate node for Font.
    EXPECT_EQ(root.properties[2].name, "Font.Name");
    EXPECT_EQ(root.properties[2].value.text, "MS Sans Serif");
    EXPECT_EQ(root.properties[3].value.integer, -11);
    EXPECT_EQ(root.properties[4].name, "HorzScrollBar.Visible");
    EXPECT_EQ(root.properties[4].value.kind, LayoutValueKind::Boolean);
    EXPECT_FALSE(root.properties[4].value.boolean);
    EXPECT_EQ(root.properties[5].line, 8);

    ASSERT_EQ(root.children.size(), 2u);
    const LayoutNode& fondo = root.children[0];
    EXPECT_EQ(fondo.name, "Fondo");
    EXPECT_EQ(fondo.className, "TImage");
    EXPECT_EQ(fondo.line, 10);
    ASSERT_EQ(fondo.properties.size(), 4u);
    // Character code 250 is the byte 0xFA, joined with the quoted pieces on both sides into one
    // string. The C++ literal is split after \xFA because e is a hex digit too and would otherwise
    // be read as part of the escape.
    EXPECT_EQ(fondo.properties[0].value.text,
              "_Busque y Sit\xFA"
              "e la Imagen !");
    EXPECT_EQ(fondo.properties[0].line, 11);
    EXPECT_TRUE(fondo.properties[1].value.boolean);
    EXPECT_EQ(fondo.properties[3].value.text, "FondoMouseDown");
    EXPECT_TRUE(fondo.children.empty());

    const LayoutNode& timer = root.children[1];
    EXPECT_EQ(timer.name, "Timer1");
    EXPECT_EQ(timer.className, "TTimer");
    EXPECT_EQ(timer.line, 16);
    ASSERT_EQ(timer.properties.size(), 1u);
    EXPECT_EQ(timer.properties[0].value.integer, 10);

    // The tree that Parse returned goes to Check unchanged: Parse handles syntax and limits, while
    // Check decides whether classes, properties and values are allowed.
    EXPECT_NO_THROW(LayoutSchema::Check(root, "selector.form"));
}

// Only Parse runs here, so the property can be called P, a name no class needs to know. Each row
// also fixes the fields its kind does not use: True must leave the integer 0 and the text empty.
TEST(LayoutReader, ReadsEachKindOfValue) {
    struct Row {
        const char* written;
        LayoutValueKind kind;
        int32_t integer;
        bool boolean;
        // A std::string rather than a C string, because one row expects a zero byte inside its
        // text: #39#0'x'#255 gives the four bytes quote, NUL, x and 0xFF, and needs its length
        // stated.
        std::string text;
    };
    const Row rows[] = {
        {"0", LayoutValueKind::Integer, 0, false, ""},
        {"-11", LayoutValueKind::Integer, -11, false, ""},
        {"2147483647", LayoutValueKind::Integer, INT32_MAX, false, ""},
        {"-2147483648", LayoutValueKind::Integer, INT32_MIN, false, ""},
        {"''", LayoutValueKind::String, 0, false, ""},
        {"'It''s'", LayoutValueKind::String, 0, false, "It's"},
        {"''''", LayoutValueKind::String, 0, false, "'"},
        {"'Sit'#250'e'", LayoutValueKind::String, 0, false,
         "Sit\xFA"
         "e"},
        {"#39#0'x'#255", LayoutValueKind::String, 0, false, std::string("'\0x\xFF", 4)},
        {"'// not a comment'", LayoutValueKind::String, 0, false, "// not a comment"},
        {"True", LayoutValueKind::Boolean, 0, true, ""},
        {"FALSE", LayoutValueKind::Boolean, 0, false, ""},
        {"tRuE", LayoutValueKind::Boolean, 0, true, ""},
        {"clBtnFace", LayoutValueKind::Identifier, 0, false, "clBtnFace"},
        {"_x1", LayoutValueKind::Identifier, 0, false, "_x1"},
        {"Truely", LayoutValueKind::Identifier, 0, false, "Truely"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        // The spaces after the value must be ignored, and the final end has no newline after it,
        // so the last line must be read without one.
        std::string text = std::string("object Form1: TForm1\n  P=") + row.written + "  \nend";
        LayoutNode root = LayoutReader::Parse(text, "value.form");
        ASSERT_EQ(root.properties.size(), 1u);
        const LayoutValue& value = root.properties[0].value;
        EXPECT_EQ(value.kind, row.kind);
        EXPECT_EQ(value.integer, row.integer);
        EXPECT_EQ(value.boolean, row.boolean);
        EXPECT_EQ(value.text, row.text);
    }
}

// The root, then `count` timers, each on two lines.
std::string FormWithTimers(int count) {
    std::string text = "object Form1: TForm1\n";
    for (int i = 0; i < count; ++i) text += "object T" + std::to_string(i) + ": TTimer\nend\n";
    return text + "end\n";
}

std::string NestedBlocks(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "object N" + std::to_string(i) + ": TForm1\n";
    for (int i = 0; i < depth; ++i) text += "end\n";
    return text;
}

// Each row holds one mistake and may be refused by either Parse or Check; both must throw
// LayoutError with the same file and line prefix. Where two lines clash, as with duplicate
// properties, the later one is reported. An unterminated block is reported at the last line of the
// text, with the opening line given in the message.
TEST(LayoutReader, RejectsBadLayoutsWithLineAndReason) {
    struct Row {
        std::string text;
        int line;
        // Only a part of the message, so a row can leave out wording it does not depend on.
        const char* message;
    };
    const std::string form = "object Form1: TForm1\n";
    // Exactly at the line limit, so the oversized text built from it is refused for its total size
    // and not for a long line.
    const std::string longComment = "// " + std::string(997, 'x') + "\n";  // 1000 characters
    std::string huge;
    while (huge.size() <= 1024 * 1024) huge += longComment;

    // Some rows differ from valid text by a single detail. In 'it'' the doubled quote stands for
    // one quote character, so the string never closes. The long Hint line has 10 characters before
    // its text, 990 in it and a closing quote: 1001. Object names clash regardless of case, as
    // Fondo and fondo do, but property names are case sensitive, so left is unknown.
    const std::vector<Row> rows = {
        // Syntax.
        {"", 1, "no object"},
        {"// only a comment\n\n", 2, "no object"},
        {form + "  object Fondo: TImage\n    Left = 0\n", 3, "unterminated block 'Fondo' (opened at line 2)"},
        {form, 1, "unterminated block 'Form1' (opened at line 1)"},
        {"end\n", 1, "'end' without a matching 'object'"},
        {form + "end\nend\n", 3, "'end' without a matching 'object'"},
        {form + "end\nobject Form2: TForm2\nend\n", 3, "second root object 'Form2'"},
        {form + "end\nLeft = 1\n", 3, "after the root"},
        {"Left = 1\n" + form + "end\n", 1, "outside any object"},
        {form + "  Left 5\nend\n", 2, "expected '=' after property 'Left'"},
        {form + "  Font. = 5\nend\n", 2, "expected a name after '.'"},
        {form + "  Left =\nend\n", 2, "missing value for 'Left'"},
        {form + "  Left = $FF\nend\n", 2, "expected a value for 'Left'"},
        {form + "  Left = 5 6\nend\n", 2, "unexpected text after the value of 'Left'"},
        {form + "  Hint = 'a' 'b'\nend\n", 2, "unexpected text after the value of 'Hint'"},
        {"object Form1 TForm1\nend\n", 1, "expected ':'"},
        {"object Form1: TForm1 x\nend\n", 1, "unexpected text after class name 'TForm1'"},
        {form + "end junk\n", 2, "unexpected text after 'end'"},
        {form + "  Hint = 'abc\nend\n", 2, "unterminated string in the value of 'Hint'"},
        {form + "  Hint = 'it''\nend\n", 2, "unterminated string"},
        {form + "  Hint = #256\nend\n", 2, "character code #256 is above 255"},
        {form + "  Hint = 'a'#\nend\n", 2, "expected a decimal character code"},
        {form + "  Left = 2147483648\nend\n", 2, "integer '2147483648' does not fit in 32 bits"},
        {form + "  Left = -2147483649\nend\n", 2, "does not fit in 32 bits"},
        {form + "  Left = -\nend\n", 2, "expected digits after '-'"},
        // Limits.
        {form + "  Hint = '" + std::string(990, 'x') + "'\nend\n", 2, "line longer than 1000"},
        {huge + form + "end\n", 1048, "larger than 1 MiB"},
        {NestedBlocks(9), 9, "nested deeper than 8 levels"},
        {FormWithTimers(500), 1000, "more than 500 objects"},
        // Classes.
        {"object Form1: TFoo\nend\n", 1, "unknown class 'TFoo'"},
        {"object Form1: TForm\nend\n", 1, "unknown class 'TForm'"},
        {"object Fondo: TImage\nend\n", 1, "control class 'TImage' at the root"},
        {form + "  object X: TFoo\n  end\nend\n", 2, "unknown class 'TFoo'"},
        {form + "  object X: TForm2\n  end\nend\n", 2, "form class 'TForm2' below the root"},
        {form + "  object A: TImage\n    object B: TImage\n    end\n  end\nend\n", 3, "object 'B' nested in 'A'"},
        {form + "  object Fondo: TImage\n  end\n  object fondo: TBevel\n  end\nend\n", 4,
         "duplicate object name 'fondo'"},
        {form + "  object Form1: TTimer\n  end\nend\n", 2, "duplicate object name 'Form1'"},
        // Properties and values.
        {form + "  object I: TImage\n    Colour = clRed\n  end\nend\n", 3, "unknown property 'Colour' of TImage"},
        {form + "  Caption = 'x'\n  OnTimer = T\nend\n", 3, "unknown property 'OnTimer' of TForm1"},
        {form + "  object T: TTimer\n    Left = 0\n  end\nend\n", 3, "unknown property 'Left' of TTimer"},
        {form + "  left = 1\nend\n", 2, "unknown property 'left'"},
        {form + "  Left = 1\n  Top = 2\n  Left = 1\nend\n", 4, "duplicate property 'Left'"},
        // On a borderless form the client area is the window: one field, given once.
        {form + "  Width = 5\n  ClientWidth = 6\nend\n", 3, "'ClientWidth' sets what 'Width' set at line 2"},
        {form + "  ClientWidth = 5\n  Width = 6\nend\n", 3, "'Width' sets what 'ClientWidth' set at line 2"},
        {form + "  ClientHeight = 5\n  Left = 0\n  Height = 6\nend\n", 4,
         "'Height' sets what 'ClientHeight' set at line 2"},
        {form + "  Height = 5\n  ClientHeight = 5\nend\n", 3, "'ClientHeight' sets what 'Height' set at line 2"},
        {form + "  object I: TImage\n    ClientWidth = 5\n  end\nend\n", 3, "unknown property 'ClientWidth' of TImage"},
        {form + "  HorzScrollBar.Visible = True\nend\n", 2, "value True not allowed for HorzScrollBar.Visible"},
        {form + "  VertScrollBar.Visible = True\nend\n", 2, "value True not allowed for VertScrollBar.Visible"},
        {form + "  object I: TImage\n    Hint = 5\n  end\nend\n", 3, "expected a string for Hint"},
        {form + "  Left = 'x'\nend\n", 2, "expected an integer for Left"},
        {form + "  Visible = 1\nend\n", 2, "expected True or False for Visible"},
        {form + "  Color = 'clRed'\nend\n", 2, "expected an identifier for Color"},
        {form + "  OnActivate = 'FormActivate'\nend\n", 2, "expected a handler name for OnActivate"},
        {form + "  BorderStyle = bsWide\nend\n", 2, "value 'bsWide' not allowed for BorderStyle"},
        {form + "  Color = clPink\nend\n", 2, "value 'clPink' not allowed for Color"},
        {form + "  object E: TEdit\n    Cursor = crHand\n  end\nend\n", 3, "value 'crHand' not allowed for Cursor"},
        {form + "  object B: TBevel\n    Shape = bsNone\n  end\nend\n", 3, "value 'bsNone' not allowed for Shape"},
        {form + "  Width = -1\nend\n", 2, "value -1 out of range for Width"},
        {form + "  Left = 32768\nend\n", 2, "out of range for Left"},
        {form + "  PixelsPerInch = 0\nend\n", 2, "out of range for PixelsPerInch"},
        {form + "  object T: TTimer\n    Interval = -1\n  end\nend\n", 3, "out of range for Interval"},
        {form + "  object I: TImage\n    Picture = 'fondo'\n  end\nend\n", 3, "Picture must name a resource"},
        {form + "  object I: TImage\n    Picture = ''\n  end\nend\n", 3, "Picture must name a resource"},
        {form + "  object I: TImage\n    Picture = '" + std::string(65, 'A') + "'\n  end\nend\n", 3,
         "Picture must name a resource"},
    };
    for (const Row& row : rows) {
        // Cut short because the row that exceeds 1 MiB would otherwise be printed whole when it
        // fails.
        SCOPED_TRACE(row.text.substr(0, 200));
        try {
            // Parse finishes before Check starts, so a row meant for the schema must be free of
            // syntax errors or it would fail for the wrong reason.
            LayoutSchema::Check(LayoutReader::Parse(row.text, "bad.form"), "bad.form");
            // Reached only if neither call threw. It records the failure without leaving the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& error) {
            const std::string what = error.what();
            EXPECT_EQ(error.Line(), row.line) << what;
            EXPECT_EQ(what.rfind("bad.form:" + std::to_string(row.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(row.message), std::string::npos) << what;
        }
    }
}

// The accepting side of the limits in the rejection table: each text sits on the last allowed
// value, so a limit moved down by one fails here and one moved up fails there.
TEST(LayoutReader, AcceptsLimitsExactly) {
    const std::string line1000 = "  Caption = '" + std::string(986, 'x') + "'\r\n";  // CR not counted
    // 13 characters up to the opening quote, 986 of text and the closing quote make 1000; CR and
    // LF bring the size to 1002. The check catches an edit to the prefix that would move the line
    // off the limit.
    ASSERT_EQ(line1000.size(), 1002u);
    // The fourth row is no size limit: ClientWidth and Height may stand together because they set
    // different dimensions, and False is the scroll bar value that is allowed.
    const std::string rows[] = {
        NestedBlocks(8),
        FormWithTimers(499),
        "object Form1: TForm1\n" + line1000 + "end\n",
        "object Form1: TForm1\n  ClientWidth = 5\n  Height = 6\n  HorzScrollBar.Visible = False\nend\n",
        "object Form1: TForm1\n  object I: TImage\n    Picture = '" + std::string(64, 'Z') + "'\n  end\nend\n",
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE(text.substr(0, 100));
        LayoutNode root;
        // An ASSERT, since after a failed parse the root would be an empty node and the checks
        // below would say nothing about the text.
        ASSERT_NO_THROW(root = LayoutReader::Parse(text, "edge.form"));
        // Skips Check for the nested blocks, the one row whose first child has a child of its own,
        // because the schema refuses a form class below the root. Testing for no children first
        // keeps children[0] from being read on an empty vector.
        if (root.children.empty() || root.children[0].children.empty()) {
            EXPECT_NO_THROW(LayoutSchema::Check(root, "edge.form"));
        }
    }
}

// The window code binds handlers and converts values by these descriptions.
TEST(LayoutSchema, DescribesPropertiesPerClass) {
    struct Row {
        const char* className;
        const char* property;
        PropertyType type;
        EventKind event;
    };
    // Find accepts TForm itself beside TForm1 and TForm3, although Check refuses TForm as the
    // class of a root object. Properties that are not events must report EventKind::None.
    const Row rows[] = {
        {"TForm", "OnActivate", PropertyType::Event, EventKind::Notify},
        {"TForm3", "OnCanResize", PropertyType::Event, EventKind::CanResize},
        {"TForm1", "OnCloseQuery", PropertyType::Event, EventKind::CloseQuery},
        {"TForm1", "OnKeyDown", PropertyType::Event, EventKind::Key},
        {"TImage", "OnMouseDown", PropertyType::Event, EventKind::Mouse},
        {"TImage", "OnMouseMove", PropertyType::Event, EventKind::MouseMove},
        {"TSpeedButton", "OnMouseUp", PropertyType::Event, EventKind::Mouse},
        {"TSpeedButton", "OnClick", PropertyType::Event, EventKind::Notify},
        {"TTimer", "OnTimer", PropertyType::Event, EventKind::Notify},
        {"TEdit", "Font.Color", PropertyType::Color, EventKind::None},
        {"TBevel", "Cursor", PropertyType::Cursor, EventKind::None},
        {"TForm", "FormStyle", PropertyType::Enum, EventKind::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.className) + "." + row.property);
        const PropertyInfo* info = LayoutSchema::Find(row.className, row.property);
        // Stops the test before a null result is dereferenced below.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type, row.type);
        EXPECT_EQ(info->event, row.event);
    }
    // Null covers two cases: a known class without that property, and a class that is not known at
    // all.
    EXPECT_EQ(LayoutSchema::Find("TTimer", "Left"), nullptr);
    EXPECT_EQ(LayoutSchema::Find("TEdit", "OnClick"), nullptr);
    EXPECT_EQ(LayoutSchema::Find("TFoo", "Left"), nullptr);
    // The allowed values of a color or cursor property must equal the shared lists, so a name
    // Check accepts is one found in Colors() or Cursors().
    EXPECT_EQ(LayoutSchema::Find("TForm", "Color")->values, LayoutSchema::Colors());
    EXPECT_EQ(LayoutSchema::Find("TImage", "Cursor")->values, LayoutSchema::Cursors());
}

}  // namespace
