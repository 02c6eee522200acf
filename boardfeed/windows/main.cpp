// Boardfeed: runs the activity query on a timer, writes the open problems into the flat file of
// the current stream and encodes it into the packet file the wall board reads.
#include "Form1.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/ActivityQuery.h"
#include "boardfeed/engine/KeychainCredentialStore.h"
#include "boardfeed/engine/PasswordSource.h"
#include "platform/core/ProgramControl.h"
#include "platform/qt/ProgramStart.h"
#include "platform/widgets/QtFileOpenDialog.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Boardfeed"));

    // The real seams behind the logic: boxes, the file dialog, the credential store and the
    // start of the text editor.
    platform::QtMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    platform::QtFileOpenDialogs dialogs;
    platform::setFileOpenDialogs(&dialogs);
    platform::setProgramStarter(&platform::startDetached);
    boardfeed::KeychainCredentialStore credentials;
    boardfeed::setCredentialStore(&credentials);

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    boardfeed::Form1 form(module, query, passwords);
    form.show();
    return QApplication::exec();
}
