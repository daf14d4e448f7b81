#pragma once
// Every registered window of the program, opened one at a time on the demo
// member's data: nothing left over from an earlier test, and no window that
// these open is shown (each answers at once).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "TestSupport.h"
#include "app/EveryForm.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Program.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

class EveryFormTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        Forms::resetForTests();
        RegisterEveryForm();
        Program::resetForTests();
        FileDialog::clear();
        ResetDialogExchange();
        Forms::setModalHook([](Form&) { return int(QDialog::Rejected); });
        UserDataPath = dataPath("UserData/demo");
        CurrentUser = QStringLiteral("demo");
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Program::resetForTests();
        DataRootTest::TearDown();
    }

    // The window loaded and shown; nullptr when it did not open or closed
    // itself as it opened.
    static Form* open(const QString& name)
    {
        QPointer<Form> f;
        try {
            f = Forms::load(name);
        } catch (...) {
            ADD_FAILURE() << "the window did not load";
        }
        if (!f)
            return nullptr;
        f->show();
        for (int i = 0; i < 200 && f && !(f->windowHandle() && f->windowHandle()->isExposed()); ++i)
            QTest::qWait(5);
        QCoreApplication::processEvents();
        return f && f->isVisible() ? f.data() : nullptr;
    }
};
