/*
 * Turns a layout table into a fixed-size window with one child widget per row, and reports what
 * the player does to them as signals that carry the row's id. One index ties everything together:
 * a control's row, its widget in controls_ and its count in pressesPassed_ share it. Left presses
 * read off the X connection meet nativeEventFilter and dropsButton first, which swallow those that
 * pressMerges_ says will merge; the others travel through Qt to the button, which asks again.
 * inputTakenIn closes a batch of input by clearing the counts of presses still under way.
 */
#include "forms/qt/form_window.h"

#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "forms/qt/accessible_interfaces.h"
#include "forms/qt/command_button.h"
#include "forms/qt/conversions.h"
#include "forms/qt/shape_widget.h"
#include "forms/qt/text_box.h"

namespace forms::qt {

namespace {

// XInput 2's button events as they come off the connection (XIDeviceEvent's leading fields);
// libxcb's own header for the extension is not needed for these few.
struct XiButtonEvent {
    // nativeEventFilter casts the raw message to this struct, so the order and width of the fields
    // decide which bytes are read: detail, the button number, starts at byte 16. A field may not
    // be dropped because nothing reads it.
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t deviceId;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t event;
    std::uint32_t child;
    std::int32_t rootX;  // 16.16 fixed point, as the rest
    std::int32_t rootY;
    std::int32_t eventX;
    std::int32_t eventY;
};
// Compared with eventType, not with the response type, which is XCB_GE_GENERIC for every XInput 2
// event.
constexpr std::uint16_t xiButtonPress = 4;
constexpr std::uint16_t xiButtonRelease = 5;

}  // namespace

namespace {

Qt::Alignment toQtAlignment(Alignment alignment) {
    return (alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

// An empty colour leaves the palette untouched, so the widget goes on inheriting that role from
// the platform.
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const std::optional<QColor>& c) {
    if (!c) {
        return;
    }
    QPalette colours = widget->palette();
    colours.setColor(role, *c);
    widget->setPalette(colours);
}

}  // namespace

FormWindow::FormWindow(const Layout& layout)
    : layout_(layout),
      back_(resolvePaint(layout.back).value_or(palette().color(QPalette::Window))) {
    // The back colour is painted rather than set in the palette, so that a control left at its
    // platform colours does not inherit the window's.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibleInterfaces();
    setWindowTitle(toQString(layout.caption));
    setFixedSize(twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight));
    // The controls inherit the direction: a left-aligned text starts at their right edge.
    setLayoutDirection(layout.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    // The index given to createControl is also the position the widget gets in controls_, so the
    // rows must be built in table order and none skipped. A row that made no widget would shift
    // every later id onto the wrong control.
    controls_.reserve(layout.controls.size());
    pressesPassed_.assign(layout.controls.size(), 0);
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        controls_.push_back(createControl(ControlId{index}));
    }
    // Runs after all the controls exist, since the focus policies that createControl sets decide
    // which of them take part. Each call links one neighbouring pair, so the pairs must be given
    // from first to last.
    const std::vector<QWidget*> tabOrder = controlsInTabOrder();
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    accessibleTexts_.emplace(this, layout, controls_);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Installed on the application, not on one object, because eventFilter has to see the events
    // of this widget's QWindow, which need not exist yet at this point.
    QCoreApplication::instance()->installEventFilter(this);
    xinputOpcode_ = xinputOpcode();
}

QWidget* FormWindow::control(ControlId id) const {
    // Throws std::out_of_range for an id outside the table, whereas row() does not check its
    // index.
    return controls_.at(id.index);
}

const ControlRow& FormWindow::row(ControlId id) const {
    return layout_.controls[id.index];
}

const AccessibleTexts* FormWindow::accessibleTexts() const {
    return accessibleTexts_ ? &*accessibleTexts_ : nullptr;
}

AccessibleTexts* FormWindow::accessibleTexts() {
    return accessibleTexts_ ? &*accessibleTexts_ : nullptr;
}

QWidget* FormWindow::createControl(ControlId id) {
    // Uses the row only: the widget enters controls_ after this method returns, so control(id)
    // would throw here.
    const ControlRow& controlRow = row(id);
    QWidget* widget = nullptr;
    switch (controlRow.kind) {
        case ControlKind::Label:
            widget = createLabel(controlRow);
            break;
        case ControlKind::TextBox:
            widget = createTextBox(id, controlRow);
            break;
        case ControlKind::Button:
            widget = createButton(id, controlRow);
            break;
        case ControlKind::Shape:
            widget = createShape(controlRow);
            break;
    }
    widget->setObjectName(toQString(controlRow.name));
    widget->setGeometry(
        twipsToPixels(controlRow.left, controlRow.top, controlRow.width, controlRow.height));
    if (controlRow.font) {
        widget->setFont(toQFont(*controlRow.font));
    }
    // Without a tab index a control that takes focus can still be clicked into, but Tab passes it
    // by. For a button it also means that its access key presses it without moving the focus, as
    // CommandButton tests for Qt::TabFocus.
    if (!controlRow.tabIndex && widget->focusPolicy() != Qt::NoFocus) {
        widget->setFocusPolicy(Qt::ClickFocus);
    }
    // An explicit hide is needed: a child that was never hidden appears together with its parent
    // when the window is shown.
    if (!controlRow.visible) {
        widget->hide();
    }
    return widget;
}

QWidget* FormWindow::createLabel(const ControlRow& controlRow) {
    auto* label = new QLabel(this);
    // Keeps a text that happens to look like markup from being rendered as rich text, now and
    // after setControlText.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(toQtAlignment(controlRow.alignment));
    // A label does not fill its background by default, and the Window colour set here or by
    // setControlBackColour would not show.
    label->setAutoFillBackground(true);
    setPaletteColour(label, QPalette::Window, resolvePaint(controlRow.back));
    setPaletteColour(label, QPalette::WindowText, resolvePaint(controlRow.fore));
    switch (controlRow.border) {
        case Border::None:
            break;
        case Border::Flat:
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
            break;
        case Border::Sunken:
            // The two-pixel sunken panel: the style's own panel is a flat line under Fusion.
            label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
            break;
    }
    label->setText(toQString(controlRow.text));
    return label;
}

QWidget* FormWindow::createTextBox(ControlId id, const ControlRow& controlRow) {
    auto* textBox = new TextBox(toQString(controlRow.text), this);
    // Zero or less keeps Qt's own limit. The initial text is already in the box, so one longer
    // than the limit is cut here.
    if (controlRow.maxLength > 0) {
        textBox->setMaxLength(controlRow.maxLength);
    }
    textBox->setAlignment(toQtAlignment(controlRow.alignment));
    setPaletteColour(textBox, QPalette::Base, resolvePaint(controlRow.back));
    setPaletteColour(textBox, QPalette::Text, resolvePaint(controlRow.fore));
    if (controlRow.raisesChange) {
        // textEdited fires for the player's typing but not for setText, so a text set through
        // setControlText does not come back as an edit.
        connect(textBox, &QLineEdit::textEdited, this, [this, id] { emit edited(id); });
    }
    return textBox;
}

QWidget* FormWindow::createButton(ControlId id, const ControlRow& controlRow) {
    auto* button = new CommandButton(
        this, [this, id] { emit accessKeyPressed(id); },
        [this, id] {
            // The press that the X connection let through has arrived.
            if (pressesPassed_[id.index] > 0) {
                --pressesPassed_[id.index];
            }
            // Zero presses are under way ahead of this one: those let through earlier reached the
            // button before it, and any still counted come after it. Until setPressMerges has
            // supplied a function, nothing merges.
            return pressMerges_ && pressMerges_(id, 0);
        });
    button->setColours(resolvePaint(controlRow.back), resolvePaint(controlRow.fore));
    button->setCaption(toQString(controlRow.text));
    button->setFixedAccessKey(controlRow.fixedAccessKey);
    // Mouse clicks arrive through this signal, while access keys take the callback above, because
    // CommandButton handles the shortcut itself and does not animate a click.
    connect(button, &QAbstractButton::clicked, this, [this, id] { emit clicked(id); });
    return button;
}

QWidget* FormWindow::createShape(const ControlRow& controlRow) {
    const QPalette platform = palette();
    return new ShapeWidget(
        resolvePaint(controlRow.back).value_or(platform.color(QPalette::Window)),
        resolvePaint(controlRow.fore).value_or(platform.color(QPalette::WindowText)), this);
}

std::vector<QWidget*> FormWindow::controlsInTabOrder() const {
    std::vector<std::size_t> indices;
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (layout_.controls[index].tabIndex && (controls_[index]->focusPolicy() & Qt::TabFocus)) {
            indices.push_back(index);
        }
    }
    // Stable, so rows with the same tab index keep their table order: indices 2, 0, 2 in rows 0,
    // 1, 2 give the order 1, 0, 2. The dereference is sound because rows without an index were
    // left out above.
    std::stable_sort(indices.begin(), indices.end(), [this](std::size_t a, std::size_t b) {
        return *layout_.controls[a].tabIndex < *layout_.controls[b].tabIndex;
    });
    std::vector<QWidget*> ordered;
    ordered.reserve(indices.size());
    for (std::size_t index : indices) {
        ordered.push_back(controls_[index]);
    }
    return ordered;
}

QString FormWindow::controlText(ControlId id) const {
    QWidget* widget = control(id);
    // The casts here and in the setters are unchecked and rely on createControl having chosen the
    // widget's class from this same kind.
    switch (row(id).kind) {
        case ControlKind::Label:
            return static_cast<QLabel*>(widget)->text();
        case ControlKind::TextBox:
            return static_cast<QLineEdit*>(widget)->text();
        case ControlKind::Button:
            // The caption comes back with the '&' that marks its access key, in the form
            // setControlText accepts.
            return static_cast<QAbstractButton*>(widget)->text();
        case ControlKind::Shape:
            break;
    }
    return QString();
}

void FormWindow::setControlText(ControlId id, const QString& text) {
    QWidget* widget = control(id);
    switch (row(id).kind) {
        case ControlKind::Label:
            static_cast<QLabel*>(widget)->setText(text);
            break;
        case ControlKind::TextBox:
            static_cast<QLineEdit*>(widget)->setText(text);
            break;
        case ControlKind::Button:
            // setCaption instead of setText, because a new caption may mark another letter, and
            // the fixed access key then has to be grabbed or released to match.
            static_cast<CommandButton*>(widget)->setCaption(text);
            break;
        case ControlKind::Shape:
            break;
    }
}

void FormWindow::setControlBackColour(ControlId id, BgrColour colour) {
    QWidget* widget = control(id);
    const QColor back = toQColor(colour);
    switch (row(id).kind) {
        case ControlKind::Label:
            setPaletteColour(widget, QPalette::Window, back);
            break;
        case ControlKind::TextBox:
            setPaletteColour(widget, QPalette::Base, back);
            break;
        case ControlKind::Button:
            // setColours rebuilds the whole style sheet, so the text colour must be passed again
            // or it would be lost.
            static_cast<CommandButton*>(widget)->setColours(back, resolvePaint(row(id).fore));
            break;
        case ControlKind::Shape:
            static_cast<ShapeWidget*>(widget)->setBackColour(back);
            break;
    }
}

void FormWindow::setInputProblem(ControlId textBox, const QString& reason) {
    QWidget* widget = control(textBox);
    // Taken from the row, not from the widget's present palette, which may already be red from an
    // earlier problem. An empty reason thus restores the normal colour and also clears the tool
    // tip.
    const QColor normal = resolvePaint(row(textBox).fore).value_or(palette().color(QPalette::Text));
    setPaletteColour(widget, QPalette::Text, reason.isEmpty() ? normal : QColor(Qt::red));
    widget->setToolTip(reason);
}

// Another X client may destroy the window outright; Qt sends no close for that, and the
// program would live on with no window.
bool FormWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    if (eventArriving_) {
        eventArriving_();
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The X server sets this bit on events made by another client's send request. A sent
    // DestroyNotify arrives as 145 and is masked back to 17, so it is recognised like a genuine
    // one.
    constexpr std::uint8_t sentEventBit = 0x80;
    const std::uint8_t type = event->response_type & ~sentEventBit;
    // internalWinId reads the id without creating a native window, which winId would do; it is 0
    // while there is none.
    if (type == XCB_DESTROY_NOTIFY && internalWinId() != 0 &&
        static_cast<const xcb_destroy_notify_event_t*>(message)->window == internalWinId()) {
        emit closing();
    }
    if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        const auto& button = *static_cast<const xcb_button_press_event_t*>(message);
        // Returning true ends the event here, before Qt has translated it or looked for a
        // receiver.
        return dropsButton(type == XCB_BUTTON_PRESS, button.detail, button.event,
                           QPointF(button.event_x, button.event_y));
    }
    // Extensions share the generic event type and are told apart by their opcode, which the server
    // assigns at run time. An opcode of 0 stands for no XInput and switches this branch off.
    if (type == XCB_GE_GENERIC && xinputOpcode_ != 0 &&
        static_cast<const xcb_ge_generic_event_t*>(message)->extension == xinputOpcode_) {
        const auto& button = *static_cast<const XiButtonEvent*>(message);
        if (button.eventType == xiButtonPress || button.eventType == xiButtonRelease) {
            return dropsButton(button.eventType == xiButtonPress, button.detail, button.event,
                               QPointF(button.eventX / 65536.0, button.eventY / 65536.0));
        }
    }
    return false;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // Once for each event, at its first receiver, the window itself.
            if (watched == windowHandle() && eventArriving_) {
                eventArriving_();
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

std::uint8_t FormWindow::xinputOpcode() {
    // Only the xcb platform reads events off the X connection; another (offscreen) may still
    // offer the interface, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return 0;
    }
    xcb_connection_t* connection = x11->connection();
    constexpr std::string_view name = "XInputExtension";
    // Waits for the server's answer, which is acceptable once at construction but not for each
    // event. The reply is allocated by xcb and belongs to the caller; free accepts the null of a
    // failed query.
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection,
        xcb_query_extension(connection, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const std::uint8_t opcode = reply != nullptr && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

bool FormWindow::dropsButton(bool press, std::uint32_t button, std::uint32_t window,
                             QPointF where) {
    // A click stream as fast as the X server sends it costs Qt tens of microseconds an event
    // before a button sees it (more under the sanitizers), more than the stream leaves. A press
    // that merges is dropped here, as it comes off the connection, with its release;
    // CommandButton drops those that come another way.
    if (button != XCB_BUTTON_INDEX_1 || internalWinId() == 0 || window != internalWinId() ||
        !pressMerges_) {
        return false;
    }
    if (!press) {
        // A release shares the fate of its press: it is dropped once if the press was, and the
        // flag is cleared in the same step. Letting it through alone would give Qt a release
        // without a press.
        return std::exchange(releaseDropped_, false);
    }
    // Clears a flag left over from a dropped press whose release never came, which would otherwise
    // swallow the release of this press.
    releaseDropped_ = false;
    // X counts in device pixels and childAt in logical ones: at a ratio of 2, the point (150, 80)
    // becomes (75, 40).
    QWidget* under = childAt((where / devicePixelRatioF()).toPoint());
    const auto found = std::find(controls_.begin(), controls_.end(), under);
    if (found == controls_.end() ||
        layout_.controls[static_cast<std::size_t>(found - controls_.begin())].kind !=
            ControlKind::Button ||
        !under->isEnabled() ||
        !pressMerges_(ControlId{static_cast<std::size_t>(found - controls_.begin())},
                      pressesPassed_[static_cast<std::size_t>(found - controls_.begin())])) {
        if (found != controls_.end()) {
            // Several presses can be read off the connection before Qt delivers the first, and the
            // runtime's queue does not show them yet. The count makes up for that: three quick
            // presses on one button, all let through, are asked about with 0, 1 and 2. Presses on
            // other controls are counted too, but their counts are not consulted.
            ++pressesPassed_[static_cast<std::size_t>(found - controls_.begin())];
        }
        return false;
    }
    releaseDropped_ = true;
    return true;
}

// The function gets the button and the number of presses already let through to it that have not
// arrived, and returns true if one more would merge.
void FormWindow::setPressMerges(std::function<bool(ControlId, std::size_t)> pressMerges) {
    pressMerges_ = std::move(pressMerges);
}

void FormWindow::setEventArriving(std::function<void()> eventArriving) {
    eventArriving_ = std::move(eventArriving);
}

void FormWindow::inputTakenIn() {
    // A press let through may never reach its button's callback, for instance when the button is
    // disabled. Left standing, its count would make later presses seem to merge too early.
    std::fill(pressesPassed_.begin(), pressesPassed_.end(), 0);
}

void FormWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent promises Qt that every pixel is painted here, so the fill must cover the
    // whole rectangle; Qt erases nothing beforehand.
    painter.fillRect(rect(), back_);
    if (!painted_) {
        // Set before the signal, so that a repaint caused by a receiver does not emit it a second
        // time.
        painted_ = true;
        emit firstPainted();
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The same signal is emitted when the X window is destroyed from outside, so a receiver must
    // cope with getting it more than once.
    emit closing();
}

}  // namespace forms::qt
