// SPDX-License-Identifier: MIT
#include "platform/template_dialog.h"

#include "platform/byte_limited_line_edit.h"
#include "platform/font_merging.h"
#include "platform/light_palette.h"
#include "platform/multi_line_edit.h"
#include "platform/prefix_text.h"
#include "platform/static_text.h"
#include "platform/template_dialog_builder.h"
#include "resources/dialog_template.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace talvenik {
namespace {

// Runs a dialog whose widgets are built from a resource template. All constructors end in one that
// stores the template and lets TemplateDialogBuilder::Build() create the controls; after that, ids
// are looked up in m_controls, and the widget's concrete class decides how text goes in and comes
// out. An id the template does not have is passed over quietly or answered with an empty value.
// Return, Escape and closing the window all become a command id given to handleCommand(), which
// here accepts for OK and rejects for Cancel.
bool IsPrefixed(const res::ControlTemplate& c) {
    return c.kind != res::ControlKind::Static || (c.style & res::kNoPrefix) == 0;
}

} // namespace

TemplateDialog::TemplateDialog(int templateId, QWidget* parent)
    : TemplateDialog(templateId, res::FindDialogTemplate(templateId), parent) {}

// Only the address of dialogTemplate is kept, so the template has to outlive the dialog.
TemplateDialog::TemplateDialog(const res::DialogTemplate& dialogTemplate, QWidget* parent)
    : TemplateDialog(dialogTemplate.id, &dialogTemplate, parent) {}

TemplateDialog::TemplateDialog(int templateId, const res::DialogTemplate* dialogTemplate,
                               QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_controls(std::make_unique<Controls>()) {
    // Set before Build(), which is handed nothing but the dialog and so can reach the template
    // only through it.
    m_controls->dialogTemplate = dialogTemplate;
    // A light dialog on any desktop theme: its colours were chosen for one.
    setPalette(LightPalette());
    TemplateDialogBuilder::Build(*this);
    if (!parent)
        setWindowModality(Qt::ApplicationModal);
}

TemplateDialog::~TemplateDialog() = default;

QWidget* TemplateDialog::item(int id) const {
    const Controls::Entry* e = m_controls->find(id);
    return e ? e->widget : nullptr;
}

void TemplateDialog::setItemText(int id, const QString& text) {
    const Controls::Entry* e = m_controls->find(id);
    if (!e)
        return;
    QWidget* w = e->widget;
    // The font is settled before the text goes in: a StaticText drops its layouts on a font
    // change, those kept for earlier texts included.
    if (e->control->kind != res::ControlKind::Slider && e->control->kind != res::ControlKind::Icon)
        UseFontShowing(*w, text);
    if (auto* edit = qobject_cast<ByteLimitedLineEdit*>(w))
        edit->replaceText(text);
    else if (auto* multi = qobject_cast<MultiLineEdit*>(w))
        multi->replaceText(text);
    else if (auto* label = qobject_cast<StaticText*>(w))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else
        return; // sliders and pictures show no text

    // A static read under a caption of its own keeps that name; its text is its value.
    const auto* label = qobject_cast<StaticText*>(w);
    const bool readUnderCaption = label && !label->accessibleCaption().isEmpty();
    // A group box or button that took its name from its old text would otherwise still be
    // announced by that text.
    const bool namesItself = e->namedByOwnCaption && !readUnderCaption;
    const auto named = m_controls->labelledBy(w);
    // Most result controls name nothing: their reading is worked out when asked.
    if (!namesItself && named.empty())
        return;
    const QString caption = AccessibleCaption(text, IsPrefixed(*e->control));
    if (namesItself)
        w->setAccessibleName(caption);
    // Controls labelled by this one take the new caption too, even where the label itself keeps
    // another name.
    for (const Controls::Entry* entry : named)
        entry->widget->setAccessibleName(caption);
}

// Prepares only a text that the present font can show without another style strategy. Otherwise
// setItemText() would change the font first, and a StaticText would throw the prepared layout
// away.
void TemplateDialog::prepareItemText(int id, const QString& text) {
    const Controls::Entry* e = m_controls->find(id);
    if (!e ||
        FontShowing(e->widget->font(), text).styleStrategy() != e->widget->font().styleStrategy())
        return;
    if (auto* multi = qobject_cast<MultiLineEdit*>(e->widget))
        multi->prepareText(text);
    else if (auto* label = qobject_cast<StaticText*>(e->widget))
        label->prepareText(text);
}

QString TemplateDialog::itemText(int id) const {
    const Controls::Entry* e = m_controls->find(id);
    if (!e)
        return {};
    QWidget* w = e->widget;
    if (auto* edit = qobject_cast<ByteLimitedLineEdit*>(w))
        return edit->text();
    if (auto* multi = qobject_cast<MultiLineEdit*>(w))
        return multi->text();
    if (auto* label = qobject_cast<StaticText*>(w))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return {};
}

void TemplateDialog::enableItem(int id, bool enable) {
    if (QWidget* w = item(id))
        w->setEnabled(enable);
}

// Answers 0 for an unknown id or a control that cannot be checked, just as for an unchecked
// button.
int TemplateDialog::checkState(int id) const {
    const auto* button = qobject_cast<QAbstractButton*>(item(id));
    return button && button->isCheckable() && button->isChecked() ? 1 : 0;
}

void TemplateDialog::setCheckState(int id, int state) {
    auto* button = qobject_cast<QAbstractButton*>(item(id));
    if (!button || !button->isCheckable())
        return;
    // Any state but 0 checks a two-state button.
    const bool checked = state != 0;
    QButtonGroup* group = button->group();
    if (!checked && group && group->exclusive() && button->isChecked()) {
        // An exclusive group never clears its checked button by itself.
        group->setExclusive(false);
        button->setChecked(false);
        // Exclusive again, so the next button checked clears the others; until then the group
        // stays with none checked.
        group->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

// Clears the other radio buttons by id, whether or not they share a button group, then checks the
// chosen one. With first 10, last 12 and check 11, 10 and 12 are cleared and 11 is set; with check
// 0, all three end up cleared.
void TemplateDialog::checkRadioButton(int first, int last, int check) {
    for (const Controls::Entry& e : m_controls->entries) {
        const int id = e.control->id;
        if (e.control->kind == res::ControlKind::RadioButton && id >= first && id <= last &&
            id != check)
            setCheckState(id, 0);
    }
    if (check >= first && check <= last) {
        if (const Controls::Entry* e = m_controls->find(check);
            e && e->control->kind == res::ControlKind::RadioButton)
            setCheckState(check, 1);
    }
}

QRect TemplateDialog::mapDialogRect(const QRect& dialogUnits) const {
    return MapDialogRect(dialogUnits, m_controls->units);
}

DialogBaseUnits TemplateDialog::baseUnits() const {
    return m_controls->units;
}

int TemplateDialog::defaultButtonId() const {
    return m_controls->defaultButtonId;
}

void TemplateDialog::handleCommand(int id) {
    if (id == res::kOkCommand)
        accept();
    else if (id == res::kCancelCommand)
        reject();
}

void TemplateDialog::handleEditChange(int) {}

void TemplateDialog::handleSliderChange(int, int) {}

std::optional<QColor> TemplateDialog::controlTextColour(int) const {
    return std::nullopt;
}

// QDialog's own key handling is never called, so Escape and Return act once, through
// handleCommand().
void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        handleCommand(res::kCancelCommand);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        // An enabled push button with the focus wins over the default button; one that is not
        // among the template's controls falls through to it.
        if (focused && focused->isEnabled()) {
            for (const Controls::Entry& e : m_controls->entries) {
                if (e.widget == focused) {
                    handleCommand(e.control->id);
                    return;
                }
            }
        }
        if (QPushButton* def = m_controls->defaultButton) {
            // A disabled default button swallows the key: OK is not sent in its place.
            if (def->isEnabled())
                handleCommand(m_controls->defaultButtonId);
            return;
        }
        handleCommand(res::kOkCommand);
        return;
    }
    default:
        event->ignore();
        return;
    }
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
    // A dialog already hidden has nothing left to cancel, so no second command is sent.
    if (!isVisible()) {
        event->accept();
        return;
    }
    handleCommand(res::kCancelCommand);
    // The command decides: if handling it left the dialog on screen, the close is refused.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Returning true keeps the event from the watched control, so a right or middle button
        // neither presses nor releases it. Moves and wheel turns pass.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace talvenik
