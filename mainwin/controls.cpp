/*
 * Factory helpers that build the form's controls, so each call creates, names and places one
 * widget under its parent in one line. Placing goes through twips::place with the four measures
 * given. Some helpers set defaults as well: labels align left and centre vertically, push buttons
 * are not auto-default, and editable combos never insert typed text as entries. Plain frames are
 * also drawn without a border.
 */
#include "mainwin/controls.h"

#include "mainwin/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavil::mainwin::controls {

namespace {

// Shared by every factory: sets the object name, places the widget and returns it with its own
// type, so callers can go on configuring it.
template <typename W>
W* placed(W* widget, const QString& name, double l, double t, double w, double h)
{
    widget->setObjectName(name);
    twips::place(widget, l, t, w, h);
    return widget;
}

} // namespace

// Builds an array-style object name; for example, indexed("Check", 2) gives "Check(2)".
QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, double l, double t, double w, double h)
{
    auto* widget = placed(new QLabel(text, parent), name, l, t, w, h);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return widget;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& text, double l, double t, double w, double h)
{
    return placed(new QCheckBox(text, parent), name, l, t, w, h);
}

QRadioButton* radio(QWidget* parent, const QString& name, const QString& text, double l, double t, double w, double h)
{
    return placed(new QRadioButton(text, parent), name, l, t, w, h);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, double l, double t, double w, double h)
{
    auto* widget = placed(new QPushButton(text, parent), name, l, t, w, h);
    // With auto-default off, the button does not become the default button when it takes focus, as
    // push buttons in a dialog otherwise do.
    widget->setAutoDefault(false);
    return widget;
}

QLineEdit* edit(QWidget* parent, const QString& name, double l, double t, double w, double h)
{
    return placed(new QLineEdit(parent), name, l, t, w, h);
}

QComboBox* editCombo(QWidget* parent, const QString& name, double l, double t, double w, double h)
{
    auto* widget = placed(new QComboBox(parent), name, l, t, w, h);
    widget->setEditable(true);
    // NoInsert: pressing Enter does not add the typed text to the box's list, so entries come only
    // from code that adds them.
    widget->setInsertPolicy(QComboBox::NoInsert);
    return widget;
}

// Not editable, so the user can only pick one of the entries added to it.
QComboBox* listCombo(QWidget* parent, const QString& name, double l, double t, double w, double h)
{
    return placed(new QComboBox(parent), name, l, t, w, h);
}

QGroupBox* group(QWidget* parent, const QString& name, const QString& title, double l, double t, double w, double h)
{
    return placed(new QGroupBox(title, parent), name, l, t, w, h);
}

QFrame* plainFrame(QWidget* parent, const QString& name, double l, double t, double w, double h)
{
    auto* frame = placed(new QFrame(parent), name, l, t, w, h);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Checking one button of the group unchecks the others. The group is owned by owner, and the
// buttons keep their own parents.
QButtonGroup* exclusive(QObject* owner, std::initializer_list<QAbstractButton*> buttons)
{
    auto* choice = new QButtonGroup(owner);
    choice->setExclusive(true);
    for (QAbstractButton* b : buttons)
        choice->addButton(b);
    return choice;
}

} // namespace tavil::mainwin::controls
