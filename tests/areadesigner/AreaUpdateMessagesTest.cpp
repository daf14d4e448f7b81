// What the update run tells the member for each upload and publish answer.
#include <gtest/gtest.h>

#include "areadesigner/AreaUpdateMessages.h"

namespace {

// The tables hold UTF-8 bytes, so answers and expected texts are both decoded here before they are
// compared.
QString utf(const char* s) { return QString::fromUtf8(s); }

// Success may be in either case but needs the underscore after the number: "ok_0001_" passes and
// "OK_0001" does not. Error answers must match in case, so "error_0003" gets the 0006 text for
// unexpected answers, as an empty answer does. The too-large answer keeps its sizes, with only the
// layer's name put in front.
TEST(AreaUpdateMessages, EveryUploadAnswerHasItsTextForEachLayer)
{
    const struct {
        const char* answer;
        const char* background;
        const char* foreground;
    } cases[] = {
        {"OK_0001_5", "背景上传成功！", "前景上传成功！"},
        {"ok_0001_", "背景上传成功！", "前景上传成功！"},
        {"Error_0000", "错误 0000，背景上传失败：网络中断，请稍候再试。", "错误 0000，前景上传失败：网络中断，请稍候再试。"},
        {"Error_0001", "错误 0001，背景上传失败。", "错误 0001，前景上传失败。"},
        {"Error_0002", "错误 0002，背景上传失败。", "错误 0002，前景上传失败。"},
        {"Error_0003", "错误 0003，背景上传失败。", "错误 0003，前景上传失败。"},
        {"Error_0004", "错误 0004：背景上传失败！网络空间已满，请您删除部份文件或扩容后再试。",
         "错误 0004：前景上传失败！网络空间已满，请您删除部份文件或扩容后再试。"},
        {"文件不存在，上传失败！", "背景文件不存在，背景上传失败。", "前景文件不存在，前景上传失败！"},
        {"不支持此文件类型上传。", "不支持此背景文件类型上传，背景上传失败。", "不支持此前景文件类型上传，前景上传失败！"},
        {"文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。", "背景文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。", "前景文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。"},
        {"error_0003", "错误 0006：背景上传失败！意外错误，请您重新登录本软件再试。",
         "错误 0006：前景上传失败！意外错误，请您重新登录本软件再试。"},
        {"OK_0001", "错误 0006：背景上传失败！意外错误，请您重新登录本软件再试。",
         "错误 0006：前景上传失败！意外错误，请您重新登录本软件再试。"},
        {"", "错误 0006：背景上传失败！意外错误，请您重新登录本软件再试。",
         "错误 0006：前景上传失败！意外错误，请您重新登录本软件再试。"},
    };
    // Both layers are checked for each answer because their texts differ in more than the name: a
    // missing file ends in "。" for the background and in "！" for the foreground.
    for (const auto& c : cases) {
        EXPECT_EQ(AreaUploadMessage(AreaLayer::Background, utf(c.answer)), utf(c.background)) << c.answer;
        EXPECT_EQ(AreaUploadMessage(AreaLayer::Foreground, utf(c.answer)), utf(c.foreground)) << c.answer;
    }
}

// Here success is matched exactly, so "ok_0001" counts as a failure, unlike an upload answer. Only
// 0006 and 0007 show their number.
TEST(AreaUpdateMessages, PublishAnswersAndTheOneMessage)
{
    const struct { const char* answer; const char* result; } cases[] = {
        {"OK_0001", "网站更新成功！"},
        {"ok_0001", "抱歉！网页数据更新失败，请您稍后再试..."},
        {"Error_0006", "错误(0006)：抱歉！网页数据更新失败，请您稍后再试..."},
        {"Error_0007", "错误(0007)：抱歉！网页数据更新失败，请您稍后再试..."},
        {"Error_0001", "抱歉！网页数据更新失败，请您稍后再试..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreaPublishResult(utf(c.answer)), utf(c.result)) << c.answer;

    // With no upload text the publish result stands alone; otherwise two carriage returns part
    // them.
    EXPECT_EQ(AreaRunMessage("", utf("网站更新成功！")), utf("网站更新成功！"));
    EXPECT_EQ(AreaRunMessage(AreaUploadMessage(AreaLayer::Background, "OK_0001_1") +
                                 AreaUploadMessage(AreaLayer::Foreground, "OK_0001_2"),
                             AreaPublishResult("OK_0001")),
              utf("背景上传成功！前景上传成功！\r\r网站更新成功！"));
}

}  // namespace
