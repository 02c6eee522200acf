#pragma once

#include "boardfeed/engine/run/EventLoopHandOver.h"
#include "boardfeed/windowlogic/DataSourceSetup.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DataSourceDialog;
} // namespace Ui

namespace boardfeed {

class StoredPasswords;

// The "Data source" dialog: which database the activity query runs on, and its password. It
// wires its controls to DataSourceSetup; exec() answers Accepted once the settings are saved.
class DataSourceDialog : public QDialog {
    Q_OBJECT
public:
    DataSourceDialog(StoredPasswords& passwords, QWidget* parent = nullptr);
    ~DataSourceDialog() override;

private:
    void showFields();
    void takeFields();
    void showEngine();
    void changeEngine();
    void browseDatabaseFile();
    void runTest();
    void accept() override;

    std::unique_ptr<Ui::DataSourceDialog> m_ui;
    DataSourceSetup setup_;
    EventLoopHandOver handOver_; // while Test waits for the database
    static constexpr int kWaitSliceMs = 100;
};

} // namespace boardfeed
