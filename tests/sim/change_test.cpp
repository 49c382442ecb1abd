/*
 * Checks when a new text runs a control's change handler. A write from code runs it at once,
 * nested in the writing handler, while a player's edit waits for the event loop and arrives as an
 * event of its own. In both cases writing the text already held runs nothing.
 */
#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

struct Write {
    const char* what;
    forms::ControlId control;
    std::string before;  // written first, outside the handler under test
    std::string written;
    // Depends on the control as well as the text: lblCaption gets a different text in the cases
    // below and still runs no handler.
    bool runsChange;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const Write& w, std::ostream* os) { *os << w.what; }
};

class ChangeTest : public SimTest, public ::testing::WithParamInterface<Write> {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {});
    }
};

TEST_P(ChangeTest, AWriteRunsTheChangeHandlerInsideItOnlyOnARealChange) {
    const Write& w = GetParam();
    sim.setText(w.control, w.before);
    // The setup write may itself leave calls in the trace; clearing it here, before the handlers
    // are set, leaves only those of the click.
    sim.trace().clear();
    form.on(Handler::click(cmdGo), [&] {
        // The marks on either side of the write show the nesting: the change mark must fall
        // between them, not after the handler has finished.
        form.mark("before the write");
        sim.setText(w.control, w.written);
        form.mark("after the write");
    });
    form.on(Handler::changed(w.control), [&] { form.mark("changed to " + sim.text(w.control)); });
    sim.click(cmdGo);

    sim.flush();

    EXPECT_EQ(sim.text(w.control), w.written) << w.what;
    if (w.runsChange) {
        EXPECT_EQ(form.marks,
                  (Strings{"before the write", "changed to " + w.written, "after the write"}))
            << w.what;
        // One ">" marks a handler run by the event loop, two mark one run inside another handler.
        EXPECT_EQ(calls(), (Strings{"> click(cmdGo)",
                                    ">> " + sim.trace().name(Handler::changed(w.control))}))
            << w.what;
    } else {
        EXPECT_EQ(form.marks, (Strings{"before the write", "after the write"})) << w.what;
        EXPECT_EQ(calls(), Strings{"> click(cmdGo)"}) << w.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeTest,
    ::testing::Values(Write{"a new text", lblCarrier, "", "1.5", true},
                      Write{"another text", lblCarrier, "1.5", "-2", true},
                      Write{"emptying a label that holds text", lblCarrier, "1.5", "", true},
                      Write{"a longer text", lblCarrier, "1.5", "-12.25", true},
                      Write{"a text longer than any it held", lblCarrier, "1.5",
                            "a text longer than the storage a short one takes", true},
                      Write{"the text it holds", lblCarrier, "1.5", "1.5", false},
                      Write{"emptying an empty label", lblCarrier, "", "", false},
                      Write{"a text box that raises change", txtUnits, "10", "12", true},
                      Write{"a label that raises no change", lblCaption, "Caption", "other",
                            false}));

// A handler may write a part of the text a control holds, read without a copy.
TEST_F(SimTest, AWriteOfAPartOfTheControlsOwnTextKeepsThatPart) {
    struct Part {
        // The part is cut from held by from and length: 2 and 4 give "2345", and npos takes the
        // rest. The last text is too long for a short string's inline storage, so it covers text
        // held on the heap.
        std::string held;
        std::size_t from;
        std::size_t length;
    };
    const Part parts[] = {
        {"0123456789", 3, std::string::npos},
        {"0123456789", 2, 4},
        {"0123456789", 0, 9},
        {"0123456789", 0, std::string::npos},
        {"a text longer than the storage a short one takes", 7, 20},
    };
    sim.start(form);
    for (const Part& part : parts) {
        sim.setText(lblCaption, part.held);
        // The view points into the label's own text, so setText must not overwrite that storage
        // before it has taken the part.
        sim.setText(lblCaption,
                    std::string_view(sim.heldText(lblCaption)).substr(part.from, part.length));
        EXPECT_EQ(sim.text(lblCaption), part.held.substr(part.from, part.length)) << part.held;
    }
}

struct Edit {
    const char* what;
    std::string typed;
    Strings calls;
    friend void PrintTo(const Edit& e, std::ostream* os) { *os << e.what; }
};

class EditTest : public SimTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(EditTest, ThePlayersEditRunsTheChangeHandlerAsItsEvent) {
    const Edit& e = GetParam();
    sim.start(form);
    keepOnly(sim, {});
    sim.trace().clear();

    // Typing only queues the edit: the box still shows its starting "10" until the flush below
    // delivers it.
    sim.type(txtUnits, e.typed);
    EXPECT_EQ(sim.text(txtUnits), "10") << "the edit waits for the event loop";
    sim.flush();

    EXPECT_EQ(sim.text(txtUnits), e.typed) << e.what;
    EXPECT_EQ(calls(), e.calls) << e.what;
}

// Typing "10" again changes nothing and so expects no call, while emptying the box is a change
// like any other.
INSTANTIATE_TEST_SUITE_P(Cases, EditTest,
                         ::testing::Values(Edit{"a new text", "25", {"> changed(txtUnits)"}},
                                           Edit{"the text it holds", "10", {}},
                                           Edit{"an empty box", "", {"> changed(txtUnits)"}}));

}  // namespace
}  // namespace toy
