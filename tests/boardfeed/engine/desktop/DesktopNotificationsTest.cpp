/*
 * Sends board states through the outage notices to the desktop's notifications and checks what a
 * recording service on a private session bus receives, and what the log says when nothing can be
 * shown. Calls over D-Bus are answered later, so the tests with a bus run the Qt event loop until
 * no call is outstanding before they judge the result. The bus and the service must stand before
 * the notifier is made. Without dbus-daemon the tests of the fixture are skipped; the last test
 * needs none, as it points the bus address at a missing socket.
 */
#include "boardfeed/engine/desktop/DesktopNotifications.h"
#include "boardfeed/engine/desktop/OutageNotices.h"

#include "FileHelpers.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"

#include <QDBusPendingCallWatcher>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using boardfeed::BoardState;
using enginetest::LogCapture;
using enginetest::NotificationRecorder;
using enginetest::PrivateSessionBus;

constexpr int kBoundMs = 60000; // the answers come at once; a loaded machine may be slow

// Start of the log line that gives the reason why nothing is shown. Tests count the lines with it:
// none with a working service, exactly one without, however many notices were due.
const std::string kSaidOnce = "Desktop notifications: none shown: ";

// Every notification sent has had its answer: the service has seen each one.
bool allAnswered(const boardfeed::DesktopNotifications& notifications)
{
    // A watcher is a child of the notifier while its call is out, so an empty list means nothing
    // is pending. It is just as empty when nothing was ever sent.
    return notifications.findChildren<QDBusPendingCallWatcher*>().isEmpty();
}

// The notifier as the program makes it: the outages told through the desktop's notifications.
struct Notifier {
    boardfeed::DesktopNotifications notifications;
    // The callback uses notifications through this, so that member is declared first, and a
    // Notifier must stay where it was made.
    boardfeed::OutageNotices outages{
        [this](const std::string& summary, const std::string& body) { notifications.notify(summary, body); }};

    // Only a stale state carries a reason. The fixed time makes the body predictable: it is not
    // today, so the date is written out too.
    void feed(std::initializer_list<BoardState> states)
    {
        for (const BoardState state : states)
            outages.follow(state, state == BoardState::Stale ? "Cannot open the database" : "",
                           QDateTime(QDate(2026, 3, 1), QTime(7, 15, 0)));
    }
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateSessionBus::daemonInstalled())
            GTEST_SKIP() << "dbus-daemon is not installed: no private session bus";
        // A bus for each test, made before any notifier, so that a service or notice of one test
        // cannot show up in another.
        bus_ = std::make_unique<PrivateSessionBus>(testsupport::onDrive("session-bus"));
        ASSERT_FALSE(bus_->address().isEmpty()) << bus_->failure().toStdString();
    }

    std::unique_ptr<PrivateSessionBus> bus_;
};

TEST_F(DesktopNotificationsTest, OneNotificationAsTheOutageBeginsAndOneAsItEnds)
{
    NotificationRecorder service(bus_->address());
    ASSERT_TRUE(service.registered());
    LogCapture log;
    Notifier notifier;
    // Three stale states in a row are one outage, so these five states give two notices: one at
    // the first Stale, one at the last Fresh.
    notifier.feed({BoardState::Fresh, BoardState::Stale, BoardState::Stale, BoardState::Stale, BoardState::Fresh});

    ASSERT_TRUE(QTest::qWaitFor([&] { return allAnswered(notifier.notifications); }, kBoundMs));
    const auto& notices = service.notices();
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_EQ(notices[0].summary, QStringLiteral("Board stale"));
    EXPECT_EQ(notices[0].body, QStringLiteral("Since 2026-03-01 07:15:00: Cannot open the database"));
    EXPECT_EQ(notices[1].summary, QStringLiteral("Board fresh again"));
    EXPECT_EQ(notices[1].body, QStringLiteral("Since 2026-03-01 07:15:00"));
    for (const auto& notice : notices) {
        EXPECT_EQ(notice.appName, QStringLiteral("Boardfeed"));
        EXPECT_EQ(notice.appIcon, QStringLiteral("org.wallboard.Boardfeed"));
    }
    EXPECT_TRUE(log.linesStartingWith(kSaidOnce).empty());
}

TEST_F(DesktopNotificationsTest, BodyIsEscapedForAServiceThatReadsMarkup)
{
    struct Case {
        const char* name;
        QStringList capabilities;
        QString body;
    };
    // The same text goes to both services and only the announced capabilities differ. Escaping
    // without "body-markup" would show the reader "&lt;" in place of "<".
    const std::vector<Case> cases = {
        {"plain text", {QStringLiteral("body")}, QStringLiteral("a < b & \"c\"")},
        {"markup",
         {QStringLiteral("body"), QStringLiteral("body-markup")},
         QStringLiteral("a &lt; b &amp; &quot;c&quot;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and gone at the end of the pass, so each notifier meets only the
        // capabilities of its own case.
        NotificationRecorder service(bus_->address(), c.capabilities);
        ASSERT_TRUE(service.registered());
        boardfeed::DesktopNotifications notifications;
        // The notifier asks for the capabilities when it is made. They must be in before notify(),
        // since they decide whether the body is escaped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return allAnswered(notifications); }, kBoundMs)); // the capabilities
        notifications.notify("Board stale", "a < b & \"c\"");
        ASSERT_TRUE(QTest::qWaitFor([&] { return allAnswered(notifications); }, kBoundMs));
        ASSERT_EQ(service.notices().size(), 1U);
        EXPECT_EQ(service.notices()[0].body, c.body);
        EXPECT_EQ(service.notices()[0].summary, QStringLiteral("Board stale"));
    }
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServiceTheLogSaysSoOnce)
{
    LogCapture log;
    Notifier notifier;
    // Three changes, so three notices are due, and each would fail for the same reason; still only
    // one line may be logged.
    notifier.feed({BoardState::Stale, BoardState::Fresh, BoardState::Stale});

    ASSERT_TRUE(QTest::qWaitFor([&] { return allAnswered(notifier.notifications); }, kBoundMs));
    const auto said = log.linesStartingWith(kSaidOnce);
    ASSERT_EQ(said.size(), 1U);
    EXPECT_NE(said[0].find("no notification service"), std::string::npos) << said[0];
}

TEST(DesktopNotificationsWithoutBus, NothingIsSentAndTheLogSaysSoOnce)
{
    // A socket that is not there, in this test's own folder.
    const std::string missing = testsupport::onDrive("no-bus-here");
    // Holds for this test's scope and must be set before the notifier is made, which would
    // otherwise find the bus of the desktop running the tests.
    const enginetest::SessionBusAddress address(QStringLiteral("unix:path=") + QString::fromStdString(missing));
    LogCapture log;
    Notifier notifier;
    notifier.feed({BoardState::Fresh, BoardState::Stale, BoardState::Fresh, BoardState::Stale});

    // Asked at once, without the event loop: with no bus there is no call to wait for.
    EXPECT_TRUE(allAnswered(notifier.notifications)); // none was sent
    const auto said = log.linesStartingWith(kSaidOnce);
    ASSERT_EQ(said.size(), 1U);
    EXPECT_NE(said[0].find("no session bus"), std::string::npos) << said[0];
}

} // namespace
