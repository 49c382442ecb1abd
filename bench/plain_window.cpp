// The floor for the game's window: the same window written by hand in plain Qt, as a Qt
// programmer would write it, with none of the game and none of the program's own runtime. It
// builds the same widgets (the hidden ones too) at the same places, with the same texts, fonts,
// colours and style sheets, so that its screenshot is the game's pixel for pixel; script/bench
// checks that it is.
//
// Start plays the repaints a quiet game makes: the time-left line every second, the two prices,
// the spread line and the advice frames every two seconds, and the end after sixty seconds. Buy
// and Sell write a new cash text and hold the loop for the game's 50 ms pause. No rule runs: the
// prices are drawn from a fixed sequence and the cash only counts the deals.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QShortcutEvent>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <iterator>
#include <random>

namespace {

// 192 is C0, so this is the 0x00C0C0 the window probe takes for bare background. If only one of
// the two changes, an intro with no text yet would count as text.
const QColor teal(0, 192, 192);
const QColor paleCyan(192, 255, 255);
const QColor buyGreen(0, 192, 0);
const QColor sellRust(192, 64, 0);
const QColor adviceGreen(0, 255, 0);
const QColor silver(192, 192, 192);

// Qt tries the families in order and uses the style hint when none is installed. The size is set
// as a real number because 9.75 and 13.5 points would not survive an integer.
QFont sansSerif(double points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// Changes one role in a copy of the widget's palette and puts the copy back, so calls for
// different roles add up: a price label keeps the Window colour from label() when its WindowText
// is set later.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette colours = widget->palette();
    colours.setColor(role, colour);
    widget->setPalette(colours);
}

// A flat coloured frame with a one-pixel border, the back of the Buy and Sell buttons.
class Frame final : public QWidget {
public:
    // Qt does not clear the background before an opaque widget paints, so paintEvent() has to
    // cover the whole rectangle itself.
    explicit Frame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // An unchanged colour asks for no repaint, so two quotes in a row with the same advice leave
    // both frames undrawn.
    void setBack(const QColor& colour) {
        if (colour != back_) {
            back_ = colour;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), back_);
        painter.setPen(QPen(silver, 1.0));
        // A one-pixel pen is centred on its line. Moved in by half a pixel, the outline of a 101
        // by 55 frame runs from 0.5 to 100.5 and from 0.5 to 54.5, which keeps the border on the
        // outermost pixels.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor back_ = teal;
};

// A push button whose access key clicks at once, as the game's buttons do, rather than after
// QPushButton's 100 ms click animation.
class Button final : public QPushButton {
public:
    Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    bool event(QEvent* event) override {
        // A shortcut that several widgets claim is ambiguous and goes on to QPushButton with the
        // other events.
        if (event->type() == QEvent::Shortcut &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            setFocus(Qt::ShortcutFocusReason);
            // click() runs the connected slots before it returns, so a deal and its pause are over
            // by the next line. Returning true keeps QPushButton from adding its own animated
            // click.
            click();
            return true;
        }
        return QPushButton::event(event);
    }
};

class Window final : public QWidget {
public:
    Window() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The window probe finds the window by this exact caption, and it reads and clicks at
        // fixed places that match the geometry below. Move a label or button here and the probe's
        // constants must move too.
        setWindowTitle(QStringLiteral("Korvo"));
        setFixedSize(650, 483);
        const QFont normal12 = sansSerif(12.0, false);
        const QFont bold12 = sansSerif(12.0, true);
        const QFont bold13_5 = sansSerif(13.5, true);
        const QFont normal9_75 = sansSerif(9.75, false);
        // The price boxes take the platform's own window colours. The palette belongs to the
        // application, so main() has to build the QApplication before this window.
        const QPalette platform = QGuiApplication::palette();
        const QColor windowBack = platform.color(QPalette::Window);
        const QColor windowText = platform.color(QPalette::WindowText);

        auto* intro = label(88, 24, 481, 41, normal12, teal, Qt::AlignHCenter);
        intro->setText(QStringLiteral(
            "Imagine an A.I. program advises you to buy or sell. You choose the number of units "
            "based on the size of the spread in your favor."));
        label(190, 90, 105, 23, bold12, teal, Qt::AlignLeft, QStringLiteral("Asking Price"));
        label(364, 90, 113, 23, bold12, teal, Qt::AlignLeft, QStringLiteral("Bidding Price"));
        askPrice_ = label(198, 120, 81, 25, normal12, windowBack, Qt::AlignHCenter);
        bidPrice_ = label(378, 120, 81, 25, normal12, windowBack, Qt::AlignHCenter);
        // A plain frame is drawn in the WindowText colour, so this sets the box's outline as well
        // as its digits.
        for (QLabel* price : {askPrice_, bidPrice_}) {
            setColour(price, QPalette::WindowText, windowText);
            price->setFrameStyle(QFrame::Box | QFrame::Plain);
            price->setLineWidth(1);
        }
        spread_ = label(114, 180, 431, 25, bold13_5, teal, Qt::AlignHCenter);
        auto* askUnits = textBox(120, 240, 89, 25, normal12);
        auto* bidUnits = textBox(448, 240, 89, 25, normal12);
        label(224, 252, 209, 21, bold12, teal, Qt::AlignHCenter,
              QStringLiteral("Cash Value Earned"));
        // Siblings created later lie on top, so the frames must come before their buttons. The Buy
        // button at (120, 276) then leaves a rim of its frame in view: 8 pixels at the top and 6
        // on the other sides.
        buyFrame_ = frame(114, 268, 101, 55);
        sellFrame_ = frame(442, 268, 101, 55);
        // The ampersands make Alt+B and Alt+S the access keys, which reach Button::event() as
        // shortcuts.
        auto* buy = button(120, 276, 89, 41, bold12, QStringLiteral("&Buy"));
        auto* sell = button(448, 276, 89, 41, bold12, QStringLiteral("&Sell"));
        buy->setStyleSheet(colouredButton(buyGreen));
        sell->setStyleSheet(colouredButton(sellRust));
        cash_ = label(266, 282, 129, 25, normal12, paleCyan, Qt::AlignHCenter);
        sunken(cash_);
        timeLeft_ = label(260, 350, 145, 21, bold12, teal, Qt::AlignHCenter,
                          QStringLiteral("Time Left: 60 sec"));
        auto* start = button(166, 402, 95, 37, normal9_75, QStringLiteral("Start"));
        auto* stop = button(283, 402, 95, 37, normal9_75, QStringLiteral("Stop"));
        auto* exit = button(400, 402, 95, 37, normal9_75, QStringLiteral("Exit"));
        // Built by the game too, and never shown.
        label(716, 92, 105, 21, bold12, teal, Qt::AlignLeft, QStringLiteral("Num Units"))->hide();
        label(826, 92, 105, 21, bold12, teal, Qt::AlignLeft, QStringLiteral("Num Units"))->hide();
        label(168, 524, 181, 21, bold12, teal, Qt::AlignHCenter,
              QStringLiteral("Minimize Inventory"))
            ->hide();
        // These places, like those of the three labels above, lie outside the 650 by 483 client
        // area. They are still hidden explicitly, because a child otherwise becomes visible along
        // with its parent.
        for (const QRect& place : {QRect(718, 110, 87, 25), QRect(832, 112, 87, 25),
                                   QRect(938, 90, 41, 41), QRect(220, 510, 81, 25)}) {
            auto* hidden = new QLabel(this);
            hidden->setTextFormat(Qt::PlainText);
            hidden->setWordWrap(true);
            hidden->setAutoFillBackground(true);
            setColour(hidden, QPalette::Window, paleCyan);
            sunken(hidden);
            hidden->setGeometry(place);
            hidden->hide();
        }

        // The game's tab order: Buy, Sell, the two unit boxes, Exit, Stop, Start.
        QWidget* order[] = {buy, sell, askUnits, bidUnits, exit, stop, start};
        // Each call puts its second widget after its first, so the pairs have to run from front to
        // back: Buy to Sell, Sell to the ask box, and so on to Stop to Start, six calls for seven
        // widgets.
        for (std::size_t i = 1; i < std::size(order); ++i) {
            QWidget::setTabOrder(order[i - 1], order[i]);
        }

        // Qt's default coarse timers may be off by five per cent, which is 50 ms on this
        // one-second beat.
        clock_.setTimerType(Qt::PreciseTimer);
        clock_.setInterval(1000);
        quotes_.setTimerType(Qt::PreciseTimer);
        quotes_.setInterval(2000);
        end_.setTimerType(Qt::PreciseTimer);
        end_.setInterval(60000);
        end_.setSingleShot(true);
        // Counts down before showing: Start writes 59, the first timeout a second later writes 58,
        // and the 59th writes 0.
        connect(&clock_, &QTimer::timeout, this, [this] { showTimeLeft(--secondsLeft_); });
        connect(&quotes_, &QTimer::timeout, this, [this] { showQuotes(); });
        // The end of the game and the Stop button share stopGame(), so both leave the window in
        // the same state.
        connect(&end_, &QTimer::timeout, this, [this] { stopGame(); });
        connect(start, &QPushButton::clicked, this, [this] { startGame(); });
        connect(stop, &QPushButton::clicked, this, [this] { stopGame(); });
        connect(exit, &QPushButton::clicked, qApp, &QApplication::quit);
        connect(buy, &QPushButton::clicked, this, [this] { deal(); });
        connect(sell, &QPushButton::clicked, this, [this] { deal(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), teal);
    }

private:
    // Callers give only the horizontal alignment; vertical centring is added here. Without the
    // automatic fill a label would let the parent's teal through instead of its own back colour.
    // Labels made without a text stay empty until the game writes to them.
    QLabel* label(int x, int y, int width, int height, const QFont& font, const QColor& back,
                  Qt::Alignment alignment, const QString& text = QString()) {
        auto* made = new QLabel(this);
        made->setTextFormat(Qt::PlainText);
        made->setWordWrap(true);
        made->setAlignment(alignment | Qt::AlignVCenter);
        made->setAutoFillBackground(true);
        setColour(made, QPalette::Window, back);
        made->setGeometry(x, y, width, height);
        made->setFont(font);
        made->setText(text);
        return made;
    }

    QLineEdit* textBox(int x, int y, int width, int height, const QFont& font) {
        auto* made = new QLineEdit(QStringLiteral("10"), this);
        made->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        made->setGeometry(x, y, width, height);
        made->setFont(font);
        return made;
    }

    // The parent is the window, not the coloured frame, so a button's place is in window
    // coordinates.
    Button* button(int x, int y, int width, int height, const QFont& font, const QString& text) {
        auto* made = new Button(text, this);
        made->setGeometry(x, y, width, height);
        made->setFont(font);
        return made;
    }

    Frame* frame(int x, int y, int width, int height) {
        auto* made = new Frame(this);
        made->setGeometry(x, y, width, height);
        return made;
    }

    static void sunken(QLabel* label) { label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken); }

    // Both %1 marks are replaced by the one argument. name() gives the colour as #rrggbb, so
    // buyGreen becomes #00c000, and the outset and inset borders are shaded from that same colour.
    static QString colouredButton(const QColor& back) {
        return QStringLiteral(
                   "QPushButton { background-color: %1; border: 2px outset %1; }"
                   "QPushButton:pressed { border-style: inset; }")
            .arg(back.name());
    }

    void showTimeLeft(int seconds) {
        timeLeft_->setText(QStringLiteral("Time Left: %1 sec").arg(seconds));
    }

    // Starting a running QTimer restarts it, so Start in mid-game begins a full sixty seconds
    // again. No timeout can arrive before this returns to the event loop, so the clock may start
    // before secondsLeft_ is set. The price sequence is not reseeded: a second game goes on where
    // the first left off.
    void startGame() {
        deals_ = 0;
        cash_->clear();
        spread_->clear();
        askPrice_->clear();
        bidPrice_->clear();
        for (QTimer* timer : {&clock_, &quotes_, &end_}) {
            timer->start();
        }
        secondsLeft_ = 59;
        showTimeLeft(secondsLeft_);
    }

    // Stopping an idle timer does nothing, so Stop is harmless before Start or after the end. The
    // last prices, spread and cash stay on show.
    void stopGame() {
        for (QTimer* timer : {&clock_, &quotes_, &end_}) {
            timer->stop();
        }
        timeLeft_->setText(QStringLiteral("Time Left:  0 "));
    }

    void showQuotes() {
        std::uniform_int_distribution<int> cents(100, 2000);
        // Two separate statements fix which draw is the ask; as arguments of one call their order
        // would be unspecified.
        const int ask = cents(random_);
        const int bid = cents(random_);
        askPrice_->setText(money(ask));
        bidPrice_->setText(money(bid));
        spread_->setText(
            QStringLiteral("Bid Ask Spread  =  %1").arg((bid - ask) / 100.0, 0, 'f', 2));
        // One frame is green after each quote. An ask of 1250 and a bid of 1400 give a spread of
        // 1.50 and light the Buy frame; a lower bid gives a negative spread and lights Sell, as
        // does a tie.
        buyFrame_->setBack(bid > ask ? adviceGreen : teal);
        sellFrame_->setBack(bid > ask ? teal : adviceGreen);
    }

    // setText() only schedules a repaint and the sleep blocks the event loop, so the new cash text
    // reaches the screen after the 50 ms, and timers that fall due meanwhile wait too. The third
    // deal shows money(300), "$3.00".
    void deal() {
        cash_->setText(money(100 * ++deals_));
        QThread::msleep(50);
    }

    // Dividing by 100.0 keeps the cents: 1250 becomes "$12.50". A plain %1 formats with a decimal
    // point whatever the user's locale.
    static QString money(int cents) { return QStringLiteral("$%1").arg(cents / 100.0, 0, 'f', 2); }

    // Qt's parent-child tree owns the widgets; these pointers only borrow them for later updates.
    QLabel* askPrice_ = nullptr;
    QLabel* bidPrice_ = nullptr;
    QLabel* spread_ = nullptr;
    QLabel* cash_ = nullptr;
    QLabel* timeLeft_ = nullptr;
    Frame* buyFrame_ = nullptr;
    Frame* sellFrame_ = nullptr;
    QTimer clock_;
    QTimer quotes_;
    QTimer end_;
    int secondsLeft_ = 60;
    int deals_ = 0;
    // The fixed seed repeats the same prices on each run. The standard leaves the distribution's
    // algorithm open, so another standard library may draw different ones.
    std::minstd_rand random_{17};
};

}  // namespace

int main(int argc, char** argv) {
    // Widgets need a live QApplication, so it is declared first and destroyed last.
    QApplication application(argc, argv);
    Window window;
    window.show();
    return QApplication::exec();
}
