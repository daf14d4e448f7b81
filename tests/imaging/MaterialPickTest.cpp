// Reading a material page's text: which material is chosen, and its size block.
#include <gtest/gtest.h>

#include "imaging/MaterialPick.h"

namespace {

using State = MaterialChoice::State;

// Each row pairs a page text with everything MaterialPick must return for it. The one test body
// below runs once per row and compares state, address, size-block flag and the four values
// separately, so a row has to fill in every field, even where nothing is chosen. An empty string
// there matches a null or an empty QString.
struct PickCase {
    const char* name;
    const char* text;
    State state;
    const char* address;
    bool hasSizeBlock;
    const char* fields[4];  // width, height, horizontal, vertical
};

// The rows pin down the boundaries. A lone }}} is enough for NothingChosen, while text without
// marks is NotMaterialPage. An empty [[[]]] sets hasSizeBlock only beside a chosen address. A size
// value counts only when a comma follows it, so "300,200,1,2" leaves the fourth empty.
const PickCase kCases[] = {
    {"OneMark", "素材 {{{http://s/a.jpg}}} 说明", State::Chosen, "http://s/a.jpg", false, {"", "", "", ""}},
    {"TwoMarksGiveTheLast", "{{{http://s/a.jpg}}} x {{{http://s/b.jpg}}}", State::Chosen, "http://s/b.jpg", false,
     {"", "", "", ""}},
    {"CloseWithoutOpenIsNothingChosen", "素材 http://s/a.jpg}}} [[[]]]", State::NothingChosen, "", false,
     {"", "", "", ""}},
    {"CloseWithoutOpenNoMarkIsNothingChosen", "http://s/a.jpg}}}", State::NothingChosen, "", false,
     {"", "", "", ""}},
    {"EmptyAddressIsNothingChosen", "{{{}}}", State::NothingChosen, "", false, {"", "", "", ""}},
    {"NothingMarkWithChoiceIsChosen", "[[[]]] {{{http://s/a.jpg}}}", State::Chosen, "http://s/a.jpg", true,
     {"", "", "", ""}},
    {"SizeBlock", "{{{http://s/q.gif}}}[[[300,200,1,2,]]]", State::Chosen, "http://s/q.gif", true,
     {"300", "200", "1", "2"}},
    {"SizeBlockWithoutLastComma", "{{{http://s/q.gif}}}[[[300,200,1,2]]]", State::Chosen, "http://s/q.gif", true,
     {"300", "200", "1", ""}},
    {"NoSizeBlock", "{{{http://s/q.gif}}}", State::Chosen, "http://s/q.gif", false, {"", "", "", ""}},
    {"NothingChosen", "请选择素材 [[[]]]", State::NothingChosen, "", false, {"", "", "", ""}},
    {"NotAMaterialPage", "404 Not Found", State::NotMaterialPage, "", false, {"", "", "", ""}},
    {"EmptyText", "", State::NotMaterialPage, "", false, {"", "", "", ""}},
};

class MaterialPickTest : public testing::TestWithParam<PickCase> {};

TEST_P(MaterialPickTest, ReadsThePage)
{
    const PickCase& c = GetParam();
    const MaterialChoice got = MaterialPick(QString::fromUtf8(c.text));
    EXPECT_EQ(got.state, c.state);
    EXPECT_EQ(got.address, QString::fromUtf8(c.address));
    EXPECT_EQ(got.hasSizeBlock, c.hasSizeBlock);
    EXPECT_EQ(got.width(), QString::fromUtf8(c.fields[0]));
    EXPECT_EQ(got.height(), QString::fromUtf8(c.fields[1]));
    EXPECT_EQ(got.horizontal(), QString::fromUtf8(c.fields[2]));
    EXPECT_EQ(got.vertical(), QString::fromUtf8(c.fields[3]));
}

// The row's name becomes part of the test's name, so it must be unique and use only ASCII letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Pages, MaterialPickTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

}  // namespace
