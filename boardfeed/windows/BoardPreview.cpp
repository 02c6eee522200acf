#include "BoardPreview.h"

#include "ui_BoardPreview.h"

#include "boardfeed/core/sign/SignCodePage.h"

#include "platform/core/DriveMapping.h"
#include "platform/qt/QtText.h"
#include "platform/widgets/WindowFit.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QTableWidgetItem>
#include <QTimer>

namespace boardfeed {

using platform::toQt;

namespace {

// The values are used as grid column positions, so their order must match the grid's columns.
enum Column { Marker, Number, Text, Checksum, Fault };

constexpr int kSettleMs = 100;
constexpr int kSignPointSize = 13;
const QColor kDamagedColour(255, 96, 96); // stands out from the sign's amber on its black
const QString kDamagedMarker = QStringLiteral("!");

} // namespace

BoardPreview::BoardPreview(std::string packetPath, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::BoardPreview>()), packetPath_(std::move(packetPath)),
      watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this))
{
    m_ui->setupUi(this);
    platform::fitIntoScreen(*this);
    setWindowTitle(QStringLiteral("Board Preview - %1").arg(toQt(packetPath_)));
    QFont sign = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    sign.setPointSize(kSignPointSize);
    m_ui->Grid1->setFont(sign);
    m_ui->Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->Grid1->horizontalHeader()->setStretchLastSection(true);
    // Tab and Shift+Tab go on to the next control, as everywhere; the arrows move in the rows.
    m_ui->Grid1->setTabKeyNavigation(false);

    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &BoardPreview::reload);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(m_ui->Command1, &QPushButton::clicked, this, &QWidget::hide);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::hide);
}

// Defined here, where ui_BoardPreview.h makes Ui::BoardPreview a complete type, which unique_ptr
// needs to delete it.
BoardPreview::~BoardPreview() = default;

void BoardPreview::showEvent(QShowEvent* event)
{
    reload();
    QWidget::showEvent(event);
}

void BoardPreview::hideEvent(QHideEvent* event)
{
    // Nothing is read while no one looks.
    settle_->stop();
    // Qt warns when removePaths gets an empty list, hence the checks. With both lists emptied,
    // watch() adds the paths afresh at the next showing.
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    QWidget::hideEvent(event);
}

void BoardPreview::reload()
{
    watch(); // before the read: a change while it reads is read again
    picture_ = readBoardPicture(packetPath_);
    showPicture();
    emit reloaded();
}

void BoardPreview::watch()
{
    const QFileInfo file(toQt(platform::toNativePath(packetPath_)));
    // A file replaced by a rename is no longer the file watched: it is watched again as new.
    if (file.exists() && !watcher_->files().contains(file.absoluteFilePath()))
        watcher_->addPath(file.absoluteFilePath());
    // The folder is watched as well, so a file that does not exist yet, or comes back after a
    // deletion, is still noticed.
    if (QFileInfo::exists(file.absolutePath()) && !watcher_->directories().contains(file.absolutePath()))
        watcher_->addPath(file.absolutePath());
}

void BoardPreview::showPicture()
{
    m_ui->Label1->setText(toQt(picture_.summary(packetPath_)));
    QTableWidget& grid = *m_ui->Grid1;
    grid.setRowCount(static_cast<int>(picture_.rows.size()));
    for (int row = 0; row < grid.rowCount(); ++row) {
        const BoardRow& shown = picture_.rows[static_cast<std::size_t>(row)];
        const auto cell = [&](Column column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            if (!shown.sound) {
                item->setForeground(kDamagedColour);
                item->setToolTip(toQt(shown.fault)); // the whole fault where its column is too narrow
            }
            if (column == Number || column == Checksum)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid.setItem(row, column, item);
        };
        cell(Marker, shown.sound ? QString() : kDamagedMarker);
        cell(Number, toQt(shown.number));
        // The sign shows each byte as one character of its code page, never as UTF-8.
        cell(Text, QString::fromStdU16String(signText(shown.text)));
        cell(Checksum, toQt(shown.checksum));
        cell(Fault, toQt(shown.fault));
    }
}

} // namespace boardfeed
