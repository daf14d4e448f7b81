/*
 * Runs a single statement so that its failure ends in a message box or in silence, and the caller
 * goes on to its next line.
 */
#include "shell/ErrorReport.h"

#include "platform/forms/MsgBox.h"
#include "store/RecordTable.h"

int ErrorNumber(const std::exception& e) { return dynamic_cast<const FileError*>(&e) ? 75 : 5; }

QString ErrorDescription(const std::exception& e) { return QString::fromUtf8(e.what()); }

void Guarded(const std::function<void()>& statement)
{
    // Only std::exception is caught here; anything else thrown passes on to the caller, whereas
    // Quietly stops that too.
    try {
        statement();
    } catch (const std::exception& e) {
        MsgBox::show(ErrorDescription(e) + QStringLiteral("\r\r") + QString::number(ErrorNumber(e)),
                     MsgBox::Icon::Information, QString());
    }
}

void Quietly(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (...) {
    }
}
