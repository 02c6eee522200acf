#pragma once

#include "boardfeed/engine/DataSourceSetup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace boardfeed {

class StoredPasswords;

// The "Data source" dialog: which database the activity query runs on, and its password. It
// wires its controls to DataSourceSetup; exec() answers Accepted once the settings are saved.
class DataSourceDialog : public QDialog {
    Q_OBJECT
public:
    DataSourceDialog(StoredPasswords& passwords, QWidget* parent = nullptr);

private:
    void showFields();
    void takeFields();
    void showEngine();
    void runTest();
    void accept() override;

    DataSourceSetup setup_;
    QRadioButton* odbcEngine_;
    QRadioButton* sqliteEngine_;
    QComboBox* dataSourceName_;
    QLineEdit* databaseName_;
    QLineEdit* user_;
    QLineEdit* password_;
    QCheckBox* requeryEachRefresh_;
    QLabel* storeNotice_;
    QLabel* testAnswer_;
};

} // namespace boardfeed
