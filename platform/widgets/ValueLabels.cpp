/*
 * Registers a factory with Qt's accessibility layer, which supplies a ValueLabel for a QLabel that
 * has an accessible name. The label's text is read at each query, so a changed value needs no
 * update here.
 */
#include "ValueLabels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace platform {

namespace {

class ValueLabel : public QAccessibleWidget {
public:
    explicit ValueLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString value = static_cast<const QLabel*>(widget())->text().trimmed();
        // The name "Status" with the text " Ready " gives "Status: Ready"; a blank text gives
        // "Status" alone.
        if (kind == QAccessible::Name)
            return value.isEmpty() ? widget()->accessibleName()
                                   : QStringLiteral("%1: %2").arg(widget()->accessibleName(), value);
        if (kind == QAccessible::Value)
            return value;
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* valueLabelFor(const QString& className, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    // nullptr leaves the object to Qt's other factories.
    if (className != QLatin1String("QLabel") || !label || label->accessibleName().isEmpty())
        return nullptr;
    return new ValueLabel(label);
}

} // namespace

void readValueLabelsWithTheirNames()
{
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFor);
        return true;
    }();
    (void)installed;
}

} // namespace platform
