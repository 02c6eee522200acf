#include "DataSourceDialog.h"

#include "boardfeed/engine/DatabaseSettings.h"
#include "boardfeed/engine/OdbcDataSources.h"
#include "boardfeed/engine/RunSettings.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace boardfeed {

using platform::fromQt;
using platform::toQt;

DataSourceDialog::DataSourceDialog(StoredPasswords& passwords, QWidget* parent)
    : QDialog(parent), setup_(passwords), odbcEngine_(new QRadioButton(QStringLiteral("&ODBC data source"))),
      sqliteEngine_(new QRadioButton(QStringLiteral("&Embedded SQLite database"))), dataSourceName_(new QComboBox),
      databaseName_(new QLineEdit), user_(new QLineEdit), password_(new QLineEdit),
      requeryEachRefresh_(new QCheckBox(QStringLiteral("Run the query again at every refresh"))),
      storeNotice_(new QLabel), testAnswer_(new QLabel)
{
    setWindowTitle(QStringLiteral("Data source"));

    auto* engines = new QGroupBox(QStringLiteral("Database engine"));
    auto* engineLayout = new QHBoxLayout(engines);
    engineLayout->addWidget(odbcEngine_);
    engineLayout->addWidget(sqliteEngine_);

    dataSourceName_->setEditable(true);
    dataSourceName_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& name : odbcDataSourceNames())
        dataSourceName_->addItem(toQt(name));
    dataSourceName_->setToolTip(QStringLiteral("The data sources that the ODBC driver manager knows; "
                                               "another name can be typed in"));
    user_->setToolTip(QStringLiteral("Only where the driver needs a user name (UID=)"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setToolTip(QStringLiteral("Kept in the system's credential store, never in a file"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data &source name:"), dataSourceName_);
    form->addRow(QStringLiteral("Data&base name:"), databaseName_);
    form->addRow(QStringLiteral("&User:"), user_);
    form->addRow(QStringLiteral("&Password:"), password_);
    requeryEachRefresh_->setObjectName(QStringLiteral("requeryEachRefresh"));
    requeryEachRefresh_->setToolTip(QStringLiteral("New and closed problems and the ages reach the board at every "
                                                   "refresh; otherwise every refresh shows the rows of Start again"));

    for (QLabel* label : {storeNotice_, testAnswer_}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    storeNotice_->setStyleSheet(QStringLiteral("color: #a00000"));

    auto* test = new QPushButton(QStringLiteral("&Test"));
    test->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(test);
    buttonRow->addWidget(buttons, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(engines);
    layout->addLayout(form);
    layout->addWidget(requeryEachRefresh_);
    layout->addWidget(storeNotice_);
    layout->addWidget(testAnswer_);
    layout->addLayout(buttonRow);

    connect(odbcEngine_, &QRadioButton::toggled, this, &DataSourceDialog::showEngine);
    connect(test, &QPushButton::clicked, this, &DataSourceDialog::runTest);
    connect(buttons, &QDialogButtonBox::accepted, this, &DataSourceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DataSourceDialog::reject);

    showFields();
}

void DataSourceDialog::showFields()
{
    const DataSourceSetup::Fields& fields = setup_.fields;
    (fields.engine == DatabaseEngine::Odbc ? odbcEngine_ : sqliteEngine_)->setChecked(true);
    dataSourceName_->setCurrentText(toQt(fields.dataSourceName));
    databaseName_->setText(toQt(fields.databaseName));
    user_->setText(toQt(fields.user));
    password_->setText(toQt(fields.password));
    requeryEachRefresh_->setChecked(RunSettings::read().RequeryEachRefresh);
    storeNotice_->setText(toQt(setup_.storeNotice()));
    storeNotice_->setVisible(!setup_.storeNotice().empty());
    testAnswer_->clear();
    showEngine();
}

void DataSourceDialog::takeFields()
{
    DataSourceSetup::Fields& fields = setup_.fields;
    fields.engine = odbcEngine_->isChecked() ? DatabaseEngine::Odbc : DatabaseEngine::Sqlite;
    fields.dataSourceName = fromQt(dataSourceName_->currentText().trimmed());
    fields.databaseName = fromQt(databaseName_->text().trimmed());
    fields.user = fromQt(user_->text().trimmed());
    fields.password = fromQt(password_->text());
}

// The embedded database is a file: it has no data source, user or password.
void DataSourceDialog::showEngine()
{
    const bool odbc = odbcEngine_->isChecked();
    dataSourceName_->setEnabled(odbc);
    user_->setEnabled(odbc);
    password_->setEnabled(odbc);
    databaseName_->setPlaceholderText(odbc ? QString() : toQt(kDefaultActivityDatabase));
}

void DataSourceDialog::runTest()
{
    takeFields();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string answer = setup_.test();
    QApplication::restoreOverrideCursor();
    testAnswer_->setText(toQt(answer));
}

void DataSourceDialog::accept()
{
    takeFields();
    DataSourceSetup::OkAnswer answer = setup_.ok();
    if (answer.outcome == DataSourceSetup::Outcome::StoreUnavailable) {
        const auto choice = QMessageBox::question(this, windowTitle(), toQt(answer.message),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (choice != QMessageBox::Yes)
            return;
        answer = setup_.okForThisRunOnly();
    }
    if (answer.outcome == DataSourceSetup::Outcome::Refused) {
        QMessageBox::warning(this, windowTitle(), toQt(answer.message));
        return;
    }
    RunSettings::saveRequeryEachRefresh(requeryEachRefresh_->isChecked());
    QDialog::accept();
}

} // namespace boardfeed
