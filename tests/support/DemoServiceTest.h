#pragma once
// A test against the stand-in with its demo member logged in: as a
// StandInTest, with an empty site model and the member's site on the
// sub-domain the fixture names. Only for test programs that link the
// stand-in and the site library.
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <utility>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "site/SiteModel.h"

class DemoServiceTest : public StandInTest {
protected:
    // An empty `domain` leaves the member's site where the stand-in seeds it.
    explicit DemoServiceTest(QString domain = QStringLiteral("shop1")) : m_domain(std::move(domain)) {}

    // A fixture's own SetUp starts with ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp()).
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetSiteModel();
        if (m_domain.isEmpty())
            LogInDemoMember(*service.server);
        else
            ASSERT_TRUE(LogInDemoMemberOnDomain(*service.server, m_domain));
    }
    void TearDown() override
    {
        ResetSiteModel();
        StandInTest::TearDown();
    }

    // The demo member's album `album` as the stand-in holds it: its stamp,
    // and its files' memos in order.
    QString stampOf(const QString& album)
    {
        QMutexLocker lock(&service->state().mutex());
        const QStringList member = *localservice::FindMember(service->state(), localservice::kDemoMember);
        localservice::PictureStore store(service->state(), member);
        const Table albums = store.albums();
        return albums.value(store.findAlbum(albums, album)).value(localservice::DirField::Stamp);
    }
    QStringList memosOf(const QString& album)
    {
        QMutexLocker lock(&service->state().mutex());
        const QStringList member = *localservice::FindMember(service->state(), localservice::kDemoMember);
        localservice::PictureStore store(service->state(), member);
        const Table albums = store.albums();
        const QString folder = albums.value(store.findAlbum(albums, album)).value(localservice::DirField::Folder);
        QStringList memos;
        for (const QStringList& f : store.files(folder))
            memos << f.value(localservice::FileField::Memo);
        memos.sort();
        return memos;
    }

private:
    QString m_domain;
};
