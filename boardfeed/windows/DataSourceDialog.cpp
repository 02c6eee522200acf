#include "DataSourceDialog.h"

#include "ui_DataSourceDialog.h"

#include "boardfeed/engine/database/OdbcDataSources.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/core/CommonDialog.h"
#include "platform/core/MessageBoxes.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QLineEdit>

namespace boardfeed {

using platform::fromQt;
using platform::toQt;

DataSourceDialog::DataSourceDialog(StoredPasswords& passwords, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DataSourceDialog>()), setup_(passwords)
{
    m_ui->setupUi(this);
    // The name box is made by the combo box itself, with a limit that the other boxes do not have.
    m_ui->dataSourceName->lineEdit()->setMaxLength(m_ui->databaseName->maxLength());
    for (const std::string& name : odbcDataSourceNames())
        m_ui->dataSourceName->addItem(toQt(name));
    showFields();

    connect(m_ui->odbcEngine, &QRadioButton::toggled, this, &DataSourceDialog::changeEngine);
    // An answer of Test belongs to the fields it was given.
    connect(m_ui->dataSourceName, &QComboBox::currentTextChanged, m_ui->testAnswer, &QLabel::clear);
    for (QLineEdit* field : {m_ui->databaseName, m_ui->user, m_ui->password})
        connect(field, &QLineEdit::textChanged, m_ui->testAnswer, &QLabel::clear);
    connect(m_ui->browse, &QPushButton::clicked, this, &DataSourceDialog::browseDatabaseFile);
    connect(m_ui->test, &QPushButton::clicked, this, &DataSourceDialog::runTest);
    connect(m_ui->ok, &QPushButton::clicked, this, &DataSourceDialog::accept);
    connect(m_ui->cancel, &QPushButton::clicked, this, &DataSourceDialog::reject);
}

DataSourceDialog::~DataSourceDialog() = default;

void DataSourceDialog::showFields()
{
    const DataSourceSetup::Fields& fields = setup_.fields;
    const bool odbc = fields.engine == DatabaseEngine::Odbc;
    (odbc ? m_ui->odbcEngine : m_ui->sqliteEngine)->setChecked(true);
    m_ui->dataSourceName->setCurrentText(toQt(fields.dataSourceName));
    // The embedded database without a file is the default file, and says so.
    m_ui->databaseName->setText(
        toQt(!odbc && fields.databaseName.empty() ? kDefaultActivityDatabase : fields.databaseName));
    m_ui->user->setText(toQt(fields.user));
    m_ui->password->setText(toQt(fields.password));
    m_ui->requeryEachRefresh->setChecked(fields.requeryEachRefresh);
    m_ui->storeNotice->setText(toQt(setup_.storeNotice()));
    m_ui->storeNotice->setVisible(!setup_.storeNotice().empty());
    m_ui->testAnswer->clear();
    showEngine();
}

void DataSourceDialog::takeFields()
{
    DataSourceSetup::Fields& fields = setup_.fields;
    fields.engine = m_ui->odbcEngine->isChecked() ? DatabaseEngine::Odbc : DatabaseEngine::Sqlite;
    fields.dataSourceName = fromQt(m_ui->dataSourceName->currentText().trimmed());
    fields.databaseName = fromQt(m_ui->databaseName->text().trimmed());
    if (fields.engine == DatabaseEngine::Sqlite && fields.databaseName.empty())
        fields.databaseName = kDefaultActivityDatabase;
    fields.user = fromQt(m_ui->user->text().trimmed());
    fields.password = fromQt(m_ui->password->text());
    fields.requeryEachRefresh = m_ui->requeryEachRefresh->isChecked();
}

// The embedded database is a file: it has no data source, user or password.
void DataSourceDialog::showEngine()
{
    const bool odbc = m_ui->odbcEngine->isChecked();
    m_ui->dataSourceName->setEnabled(odbc);
    m_ui->user->setEnabled(odbc);
    m_ui->password->setEnabled(odbc);
    m_ui->browse->setEnabled(!odbc);
}

// The dialog starts at the file named in the box; a new name may be typed, as the box allows.
void DataSourceDialog::browseDatabaseFile()
{
    platform::FileOpenRequest request;
    request.title = "Embedded activity database";
    request.fileName = fromQt(m_ui->databaseName->text().trimmed());
    if (const std::optional<std::string> chosen = platform::fileOpenDialogs().showOpen(request))
        m_ui->databaseName->setText(toQt(*chosen));
}

// What was entered for one engine means nothing to the other: a file name of the embedded
// database is no database on a server.
void DataSourceDialog::changeEngine()
{
    const bool odbc = m_ui->odbcEngine->isChecked();
    m_ui->dataSourceName->setCurrentText(QString());
    m_ui->databaseName->setText(odbc ? QString() : toQt(kDefaultActivityDatabase));
    m_ui->user->clear();
    m_ui->password->clear();
    m_ui->testAnswer->clear();
    showEngine();
}

void DataSourceDialog::runTest()
{
    takeFields();
    // The dialog stays usable while the database works; a second Test waits for the first.
    m_ui->test->setEnabled(false);
    m_ui->testAnswer->setText(QStringLiteral("Testing ..."));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const std::string answer = setup_.test([this] {
        handOver_.HandOverWaitingUpTo(kWaitSliceMs);
        return true;
    });
    QApplication::restoreOverrideCursor();
    m_ui->test->setEnabled(true);
    m_ui->testAnswer->setText(toQt(answer));
}

void DataSourceDialog::accept()
{
    takeFields();
    DataSourceSetup::OkAnswer answer = setup_.ok();
    const std::string title = fromQt(windowTitle());
    if (answer.outcome == DataSourceSetup::Outcome::StoreUnavailable) {
        if (!platform::messageBoxes().askYesNo(answer.message, title))
            return;
        answer = setup_.okForThisRunOnly();
    }
    if (answer.outcome == DataSourceSetup::Outcome::Refused) {
        platform::messageBoxes().showOk(answer.message, title);
        return;
    }
    QDialog::accept();
}

} // namespace boardfeed
