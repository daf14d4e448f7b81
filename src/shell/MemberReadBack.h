#pragma once
// A member's row as the service holds it now, read by a login with the
// password whose MD5 is given, for finding out whether a change to the
// member (its registration, password or sub-domain) whose answer was lost
// was made.
#include <QStringList>

#include <optional>

// What reading the row gave: the row when the service took the password, a
// refusal when it answered that the password is not the member's, nothing
// known when there was no usable answer.
struct MemberReadBack {
    enum Result { Row, Refused, NoAnswer };
    Result result = NoAnswer;
    QStringList row;  // table LoginBackInfo's first row when Row
};

// A login of the member `name` with the digest formed from `passwordMd5`, on
// the service host of `hostPrefix` (the fixed account host when empty, as
// before a first login); tells the member nothing.
MemberReadBack ReadMemberRow(const QString& name, const QString& passwordMd5, const QString& hostPrefix);
