#include "platform/forms/TipPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TipPanel::TipPanel(QWidget* parent, ReadSetting read, WriteSetting write)
    : QFrame(parent), m_read(std::move(read)), m_write(std::move(write))
{
    setObjectName(QStringLiteral("picOpeMsg"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#picOpeMsg { background: #FFFFE1; }"));
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("labOpeMsg"));
    m_msg->setWordWrap(true);
    m_know = new QCheckBox(QStringLiteral("我知道了，以后不再提示"), this);
    m_know->setObjectName(QStringLiteral("chkIKnowOpe"));
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("cmdClosOpeMsg"));
    m_sn = new QLabel(this);
    m_sn->setObjectName(QStringLiteral("labMsgSN"));
    m_sn->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(m_know);
    row->addStretch();
    row->addWidget(m_close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_msg);
    box->addLayout(row);

    connect(m_close, &QPushButton::clicked, this, &TipPanel::cmdClosOpeMsg_Click);
    hide();
}

bool TipPanel::showTip(int settingNumber, const QString& message)
{
    if (m_read && m_read(settingNumber) == QLatin1String("1"))
        return false;
    m_sn->setText(QString::number(settingNumber));
    m_msg->setText(message);
    m_know->setChecked(false);
    show();
    raise();
    return true;
}

void TipPanel::cmdClosOpeMsg_Click()
{
    bool ok = false;
    const int number = m_sn->text().toInt(&ok);
    if (m_know->isChecked() && ok && m_write)
        m_write(number, QStringLiteral("1"));
    hide();
}
