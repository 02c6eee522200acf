#pragma once

#include "boardfeed/core/sign/BoardPicture.h"

#include <QWidget>

#include <memory>
#include <string>

class QFileSystemWatcher;
class QTimer;

namespace Ui {
class BoardPreview;
} // namespace Ui

namespace boardfeed {

// What the wall board shows: the packet file read back into its lines, light on dark in a fixed
// width as on the sign, a row per packet, a packet whose checksum or framing is wrong marked in
// its row with its fault. While shown, it reads the file again whenever it changes; the file is
// replaced by a rename, so its folder is watched with it. It is a window of its own beside the
// main window, which stays shown.
class BoardPreview : public QWidget {
    Q_OBJECT
public:
    explicit BoardPreview(std::string packetPath, QWidget* parent = nullptr);
    ~BoardPreview() override;

    const BoardPicture& picture() const { return picture_; }

signals:
    // The packet file was read again and its rows are shown.
    void reloaded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reload();
    void showPicture();
    void watch();

    std::unique_ptr<Ui::BoardPreview> m_ui;
    std::string packetPath_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_; // the changes of one replacement come as several signals: read once for all
    BoardPicture picture_;
};

} // namespace boardfeed
