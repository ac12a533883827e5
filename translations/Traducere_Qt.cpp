#include "translations/Traducere_Qt.h"

#include <QCoreApplication>
#include <QTranslator>

bool Dialogurile_Qt_In_Romana()
{
    Q_INIT_RESOURCE(traduceri);
    // The desktop's own file dialogs would speak the desktop's language; Qt's
    // dialogs speak the one loaded here.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto *traducere = new QTranslator(QCoreApplication::instance());
    if (!traducere->load(QStringLiteral(":/traduceri/qt_ro.qm"))) {
        delete traducere;
        return false;
    }
    return QCoreApplication::installTranslator(traducere);
}
