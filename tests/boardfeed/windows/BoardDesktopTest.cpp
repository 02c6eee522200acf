// What Boardfeed tells the desktop: the tray's marks, and the Notifications setting that turns the
// notifications and the tray on and off, through a session bus of the test's own.
#include "boardfeed/windows/BoardDesktop.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/windows/TrayMarks.h"

#include "FileHelpers.h"
#include "PrivateSessionBus.h"

#include <QPixmap>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using boardfeed::BoardState;

constexpr int kBoundMs = 60000;

TEST(TrayMarks, EachStateHasItsColourInTheCorner)
{
    const std::vector<BoardState> states = {BoardState::Stopped, BoardState::Stale, BoardState::Fresh};
    std::vector<QRgb> seen;
    for (const BoardState state : states) {
        for (const int side : {16, 32}) {
            const QImage picture = boardfeed::trayMark(state).pixmap(side, side).toImage();
            ASSERT_EQ(picture.width(), side);
            // The middle of the dot, in the lower right quarter.
            EXPECT_EQ(picture.pixelColor(side * 3 / 4, side * 3 / 4), boardfeed::trayMarkColour(state))
                << boardfeed::stateName(state) << " at " << side;
        }
        seen.push_back(boardfeed::trayMarkColour(state).rgb());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "two states share a colour";
}

class BoardDesktopSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!enginetest::PrivateSessionBus::daemonInstalled())
            GTEST_SKIP() << "dbus-daemon is not installed: no private session bus";
        bus_.emplace(testsupport::onDrive("session-bus"));
        ASSERT_FALSE(bus_->address().isEmpty()) << bus_->failure().toStdString();
    }
    void TearDown() override { boardfeed::openSettings()->remove(QStringLiteral("Notifications")); }

    std::optional<enginetest::PrivateSessionBus> bus_;
};

TEST_F(BoardDesktopSetting, NotificationsOnByDefaultAndOffWhenSetSo)
{
    struct Case {
        const char* name;
        std::optional<bool> setting;
        bool told;
    };
    const QDateTime at(QDate(2026, 4, 7), QTime(12, 0, 0));
    for (const Case& c : {Case{"missing", std::nullopt, true}, Case{"true", true, true}, Case{"false", false, false}}) {
        SCOPED_TRACE(c.name);
        {
            const auto file = boardfeed::openSettings();
            if (c.setting)
                file->setValue(QStringLiteral("Notifications"), *c.setting);
            else
                file->remove(QStringLiteral("Notifications"));
        }
        enginetest::NotificationRecorder service(bus_->address());
        ASSERT_TRUE(service.registered());
        const QStringList before = bus_->names();
        QWidget window;
        boardfeed::BoardDesktop desktop(window);
        // Off, the bus is not even reached: no name has joined it (those of the case before may
        // still be leaving).
        QStringList joined = bus_->names();
        for (const QString& name : before)
            joined.removeAll(name);
        EXPECT_EQ(!joined.isEmpty(), c.told) << joined.join(' ').toStdString();
        // As the health tells it: the last failure's reason stays with it once the board is fresh.
        desktop.follow(BoardState::Stale, "down", at);
        desktop.follow(BoardState::Fresh, "down", at);
        if (c.told) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return service.notices().size() >= 2; }, kBoundMs));
            EXPECT_EQ(service.notices()[0].summary, QStringLiteral("Board stale"));
            EXPECT_TRUE(service.notices()[0].body.contains(QStringLiteral("down")));
            EXPECT_EQ(service.notices()[1].summary, QStringLiteral("Board fresh again"));
            EXPECT_FALSE(service.notices()[1].body.contains(QStringLiteral("down"))) << "a fresh board has no reason";
        } else {
            EXPECT_TRUE(service.notices().empty());
            EXPECT_FALSE(desktop.hasTray());
        }
    }
}

} // namespace
