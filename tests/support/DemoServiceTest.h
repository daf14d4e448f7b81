#pragma once
// A test against the stand-in with its demo member logged in: as a
// StandInTest, with an empty site model and the member's site on the
// sub-domain the fixture names. Only for test programs that link the
// stand-in and the site library.
#include <QString>

#include <utility>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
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

private:
    QString m_domain;
};
