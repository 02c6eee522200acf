#pragma once

#include "EngineTestSupport.h"

#include "boardfeed/engine/SettingsFile.h"

#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

namespace windowtest {

using namespace enginetest;

inline void setEditor(const QString& command)
{
    const auto settings = boardfeed::openSettings();
    if (command.isNull())
        settings->remove(QStringLiteral("Editor"));
    else
        settings->setValue(QStringLiteral("Editor"), command);
}

template <typename Control>
Control* control(const QWidget& window, const char* name)
{
    auto* found = window.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

} // namespace windowtest
