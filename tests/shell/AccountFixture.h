/*
 * Fills a registration form through its widgets, with the caller choosing only the user name.
 */
#pragma once
// The registration window filled so that every local check passes.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "shell/frmRegister.h"

inline void FillRegisterForm(frmRegister* f, const QString& name)
{
    f->txtUserName->setText(name);
    f->txtPassword1->setText("abc123");
    f->txtPassword2->setText("abc123");
    f->cobQuestion->setCurrentIndex(2);
    f->txtAnswer->setText("麻婆 豆腐");
    f->txtYear->setText("1985");
    f->cobMonth->setCurrentIndex(2);
    f->cobDay->setCurrentIndex(6);
    f->txtEmail->setText("shop@example.com");
    f->cobShe->setCurrentIndex(f->cobShe->findText("浙江省"));
    // The city is looked up after the province is set; findText gives -1 for a name the list
    // lacks, which would leave no city chosen.
    f->cobCity->setCurrentIndex(f->cobCity->findText("宁波市"));
    f->optSex[0]->setChecked(true);
    f->cobShopType->setCurrentIndex(17);
    f->txtKey->setText(f->checkCode().toLower());
    f->optAgree->setChecked(true);
}
