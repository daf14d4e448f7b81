// Which requests a fault spoils: by count, or by the requests' numbers among
// those of their subject.
#include <gtest/gtest.h>

#include "localservice/Faults.h"

using localservice::Fault;
using localservice::Faults;
using localservice::RequestClass;

namespace {

// Whether each of the requests, in turn, was spoiled.
QList<bool> spoiled(Faults& faults, RequestClass cls, const QStringList& subjects)
{
    // Every take() moves the counts on, so the result also depends on what was asked of the same
    // object before.
    QList<bool> out;
    for (const QString& s : subjects)
        out.append(faults.take(cls, s).has_value());
    return out;
}

TEST(FaultsTest, OrdinalsCountEachSubjectOnItsOwn)
{
    // In the first case the call to GetDirInfo is not counted, so the third UploadFile03 is the
    // fourth request and the seventh is the eighth. In the second case an empty subject fits every
    // method: A and B each reach their own 2 at the third and fourth request, and the last A is
    // number 3.
    const struct {
        const char* name;
        Fault fault;
        RequestClass cls;
        QStringList subjects;
        QList<bool> expected;
    } cases[] = {
        {"the 3rd and 7th of one method",
         {Fault::Kind::HttpStatus, "UploadFile03", 500, 0, {}, -1, {3, 7}},
         RequestClass::Call,
         {"UploadFile03", "UploadFile03", "GetDirInfo", "UploadFile03", "UploadFile03", "UploadFile03",
          "UploadFile03", "UploadFile03", "UploadFile03"},
         {false, false, false, true, false, false, false, true, false}},
        {"every method its own count",
         {Fault::Kind::Refusal, "", 500, 0, "Error_0004", -1, {2}},
         RequestClass::Call,
         {"A", "B", "A", "B", "A"},
         {false, false, true, true, false}},
        {"pages under a prefix, each path its own count",
         {Fault::Kind::HtmlErrorPage, "/space/", 500, 0, {}, -1, {1}},
         RequestClass::Page,
         {"/space/a.jpg", "/space/a.jpg", "/space/b.jpg", "/other", "/other"},
         {true, false, true, false, false}},
        {"times is not used with ordinals",
         {Fault::Kind::Delay, "X", 500, 0, {}, 1, {2, 3}},
         RequestClass::Call,
         {"X", "X", "X", "X"},
         {false, true, true, false}},
        {"a kind that does not apply to the class never counts",
         {Fault::Kind::DescriptionNotFound, "", 500, 0, {}, -1, {1}},
         RequestClass::Call,
         {"X", "X"},
         {false, false}},
        {"an answer is lost only for a call",
         {Fault::Kind::LoseAnswer, "", 500, 0, {}, -1, {1}},
         RequestClass::Description,
         {"X", "X"},
         {false, false}},
        {"a call is dropped only as a call",
         {Fault::Kind::DropCall, "/space/", 500, 0, {}, -1, {1}},
         RequestClass::Page,
         {"/space/a.jpg"},
         {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that neither faults nor counts carry over.
        Faults faults;
        faults.add(c.fault);
        EXPECT_EQ(spoiled(faults, c.cls, c.subjects), c.expected);
    }
}

TEST(FaultsTest, CountsStartAgainAtAReset)
{
    Faults faults;
    faults.add({Fault::Kind::HttpStatus, "X", 500, 0, {}, -1, {2}});
    EXPECT_EQ(spoiled(faults, RequestClass::Call, {"X", "X", "X"}), (QList<bool>{false, true, false}));
    // Only the counts go back; the fault itself stays and strikes the second request again.
    faults.resetCounts();
    EXPECT_EQ(spoiled(faults, RequestClass::Call, {"X", "X"}), (QList<bool>{false, true}));
    // clear() takes the faults away as well, so nothing is spoiled until another is added.
    faults.clear();
    EXPECT_EQ(spoiled(faults, RequestClass::Call, {"X", "X"}), (QList<bool>{false, false}));
    // A new fault after clear() counts from 1 again.
    faults.add({Fault::Kind::HttpStatus, "X", 500, 0, {}, -1, {1}});
    EXPECT_EQ(spoiled(faults, RequestClass::Call, {"X", "X"}), (QList<bool>{true, false}));
}

TEST(FaultsTest, CountedFaultsAndNumberedFaultsTakeTurnsInTheirOrder)
{
    Faults faults;
    // With no numbers given, the 1 is how often this fault strikes.
    faults.add({Fault::Kind::Refusal, "X", 500, 0, "first", 1});
    faults.add({Fault::Kind::Refusal, "X", 500, 0, "numbered", -1, {1, 2}});
    // Request 1: the counted fault comes first and is used up; request 2: the numbered one.
    EXPECT_EQ(faults.take(RequestClass::Call, "X")->answer, "first");
    EXPECT_EQ(faults.take(RequestClass::Call, "X")->answer, "numbered");
    // Request 1 counted for the numbered fault too, although the other one answered it. Otherwise
    // this third request would be its number 2 and would be spoiled.
    EXPECT_FALSE(faults.take(RequestClass::Call, "X"));
}

}  // namespace
