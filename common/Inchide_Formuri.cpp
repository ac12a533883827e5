#include "common/Inchide_Formuri.h"

#include "platform/Forms.h"

#include <QPointer>

void Inchide_Alte_Formuri(const QString &name1, const QString &name2)
{
    // A snapshot in loading order: unloading changes the collection, and an
    // unload handler may even unload another window of the snapshot.
    QList<QPointer<platform::Form>> snapshot;
    for (platform::Form *form : platform::Forms::loaded())
        snapshot.append(form);

    for (const QPointer<platform::Form> &form : snapshot) {
        if (platform::Forms::programEnded())
            return;
        if (!form || !platform::Forms::loaded().contains(form.data()))
            continue;
        const QString name = form->name();
        if (name.compare(name1, Qt::CaseInsensitive) == 0 || name.compare(name2, Qt::CaseInsensitive) == 0)
            continue;
        try {
            platform::Forms::unload(form.data());
        } catch (...) {
            // One window that will not close does not keep the others open.
        }
    }
}
