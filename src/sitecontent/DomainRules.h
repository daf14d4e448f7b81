#pragma once
// The sub-domain registration and the webmaster certificate without a window:
// the name as it is tested and registered, the message of every answer, the
// addresses, the congratulation page and its movie, the certificate's date and
// its proposed file name.
#include <QByteArray>
#include <QString>

#include <optional>

// The wanted name as every step uses it: trimmed, lower case.
QString NormalizedDomainName(const QString& text);

// The site address "www." + name + ServiceDomain.
QString SiteAddress(const QString& name);

// What the member is told for the test's answer (compared whole, exactly).
QString TestDomainMessage(const QString& answer, const QString& name);

// The registration answer is a success when it holds "OK_0001_" anywhere
// (exact letter case).
bool IsRegisterSuccess(const QString& answer);
// The message of a registration answer that is no success.
QString RegisterFailureMessage(const QString& answer, const QString& name);
// The message after a successful registration.
QString RegisteredMessage(const QString& name);

// The member already has a sub-domain (login field 12).
QString AlreadyRegisteredMessage(const QString& registered);
// The question before the registration is sent.
QString RegisterConfirmation(const QString& name);

inline const QString kEmptyDomainName =
    QStringLiteral("错误：域名不能为空。请您先在域名输入框中输入您的域名后再试。");
inline const QString kAgreementNotAccepted = QStringLiteral("您必须接受“Velmora域名注册协议”才能继续注册域名。");
inline const QString kRegisterWaitText = QStringLiteral("正在提交域名，请您稍候...");

// The agreement page on the service's public host, with the member key
// (login field 11) and host prefix (login field 6) percent-encoded.
QString DomainAgreementUrl();

// Where the builder's domain bar goes once a sub-domain is registered (twips):
// the register button's left edge, and the mirror-file button and the two
// tutorial buttons relative to it.
inline constexpr int kRegisteredRegLeft = 4590;
inline constexpr int kRegisteredMirrorOffset = 1155;
inline constexpr int kRegisteredTeachOffset = 3210;

// The congratulation page for a member: lines joined by CR, nothing after
// the last; the member name is escaped as page text.
QString CongratulationPageText(const QString& member);
// The same in the code page the page declares.
QByteArray CongratulationPageBytes(const QString& member);

// The movie installed with the program, which the page shows by its bare
// name, and its length: the page and the certificate come only with this
// movie. scripts/make-congratulation-movie makes both.
inline const QString kCongratulationMovie = QStringLiteral("Congratulation.swf");
inline constexpr qint64 kCongratulationMovieBytes = 30;
QString InstalledCongratulationMovie();
// The page in the data root's "data" folder, beside its copy of the movie.
QString CongratulationPagePath();

// The step after a registration: when the installed movie has the recorded
// length, the movie is copied beside the page (unless a copy of that length
// is there) and the page is written whole for the member. True when the page
// was written; every failing step is skipped without a word.
bool PrepareCongratulationPage(const QString& member);

// The certificate's issue date from login field 3 ("yyyy-MM-dd" or
// "yyyy/M/d", a time after it ignored) as "yyyy年M月d日"; nothing for
// anything else.
std::optional<QString> CertificateDate(const QString& loginDate);

// The file name the save box proposes: member + "的站长证书", cut before its
// last dot when it holds one.
QString CertificateSaveName(const QString& member);
