// The point number and name pair on a real coordinate list: filling each other in, skipping the
// known name on Enter, name input, storing the pair, reading coordinates.

#include "libs/formkit/tests/controls/fields_fixture.h"

#include "libs/formkit/point_store_link.h"

namespace formkit_test {
namespace {

class PointFieldsTest : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        // Record 0: number 1 "BM1" with X, Y and Z; record 1: number 5 "P-5" with X and Y.
        ASSERT_EQ(JZaAppendNoName(1, u"BM1"), 0);
        ASSERT_EQ(JZaPutXY(0, 100.0, 200.0), 0);
        ASSERT_EQ(JZaPutZ(0, 10.5), 0);
        ASSERT_EQ(JZaAppendNoName(5, u"P-5"), 1);
        ASSERT_EQ(JZaPutXY(1, -3.0, 4.0), 0);
    }

    static void use_name_input(bool on) { SetIntJkn(u"InpHoho", on ? 1 : 0); }
};

TEST_F(PointFieldsTest, TheStoreIsFoundInTheProcess) {
    EXPECT_TRUE(olza::formkit::point_store::available());
    EXPECT_EQ(olza::formkit::point_store::JZaSearchNo(5), 1);
}

TEST_F(PointFieldsTest, NumberInputFillsTheNameAndEnterSkipsIt) {
    struct Case {
        const char16_t* number;
        const char16_t* name;
        int focus_after;
        int record;
    };
    const Case cases[] = {
        {u"1", u"BM1", IDC_COMBO_STR, 0},
        {u"5", u"P-5", IDC_COMBO_STR, 1},
        {u"3", u"", IDC_PNM, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            EXPECT_TRUE(dialog.m_pno.InputMode());
            EXPECT_FALSE(dialog.m_pnm.InputMode());
            EXPECT_TRUE(::IsWindowEnabled(item(dlg, IDC_PNO)));
            focus(item(dlg, IDC_PNO));
            type(c.number);
            press(VK_RETURN);
            pump();
            EXPECT_EQ(text_of(item(dlg, IDC_PNM)), c.name);
            EXPECT_EQ(focus_id(), c.focus_after);
            EXPECT_EQ(dialog.m_pno.GetZADDR(), c.record);
        });
    }
}

TEST_F(PointFieldsTest, TabAfterAKnownNumberStopsOnTheName) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNO), u"1");
        pump();
        EXPECT_EQ(text_of(item(dlg, IDC_PNM)), u"BM1");
        EXPECT_EQ(focus_id(), IDC_PNM) << "only Enter skips the name";
    });
}

TEST_F(PointFieldsTest, CoordinatesOfTheShownPoint) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNO), u"1");
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(dialog.m_pno.HasXY(), 1);
        EXPECT_EQ(dialog.m_pno.HasZ(), 1);
        EXPECT_EQ(dialog.m_pno.GetXY(&x, &y), 0);
        EXPECT_EQ(dialog.m_pno.GetZ(&z), 0);
        EXPECT_EQ(x, 100.0);
        EXPECT_EQ(y, 200.0);
        EXPECT_EQ(z, 10.5);
        dialog.m_pno.SetPno(5);
        EXPECT_EQ(dialog.m_pno.HasXY(), 1);
        EXPECT_EQ(dialog.m_pno.HasZ(), 0);
        EXPECT_EQ(dialog.m_pno.GetZ(&z), -1);
        enter_text(item(dlg, IDC_PNO), u"3");
        EXPECT_EQ(dialog.m_pno.HasXY(), 0);
        EXPECT_EQ(dialog.m_pno.GetXY(&x, &y), -1);
        // Set by a program while the record is unknown: GetZADDR looks the number up.
        dialog.m_pno.SetInfo(1, -1);
        EXPECT_EQ(text_of(item(dlg, IDC_PNM)), u"");
        EXPECT_EQ(dialog.m_pno.GetZADDR(), 0);
        EXPECT_EQ(text_of(item(dlg, IDC_PNM)), u"BM1");
    });
}

TEST_F(PointFieldsTest, SettersOfThePair) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        HWND number = item(dlg, IDC_PNO);
        HWND name = item(dlg, IDC_PNM);
        dialog.m_pno.SetPnonm(7, u"X7");
        EXPECT_EQ(text_of(number), u"7");
        EXPECT_EQ(text_of(name), u"X7");
        dialog.m_pno.SetPnonm(1, u"X7");
        EXPECT_EQ(text_of(name), u"BM1") << "a stored point keeps its own name";
        EXPECT_EQ(dialog.m_pno.SetZADDR(1), 0);
        EXPECT_EQ(text_of(number), u"5");
        EXPECT_EQ(text_of(name), u"P-5");
        EXPECT_EQ(dialog.m_pno.SetZADDR(500), -1) << "a free record changes nothing";
        EXPECT_EQ(text_of(number), u"5");
        EXPECT_EQ(dialog.m_pno.GetZADDR(), 1);
        EXPECT_EQ(dialog.m_pno.SetZADDR(-1), 0);
        EXPECT_EQ(text_of(number), u"");
        EXPECT_EQ(text_of(name), u"");
        EXPECT_EQ(dialog.m_pno.GetZADDR(), -1);
        dialog.m_pno.SetPno(123456); // outside 1..99999 and not stored
        EXPECT_EQ(text_of(number), u"");
        dialog.m_pno.EnablePnonm(0);
        EXPECT_FALSE(::IsWindowEnabled(number));
        EXPECT_FALSE(::IsWindowEnabled(name));
        dialog.m_pno.EnablePnonm(1);
        dialog.m_pno.SetFocusPnonm();
        EXPECT_EQ(focus_id(), IDC_PNO);
    });
}

TEST_F(PointFieldsTest, NameInputLooksUpOrAssignsTheNumber) {
    use_name_input(true);
    struct Case {
        const char16_t* name;
        const char16_t* number;
        int record;
    };
    // Numbers 1 and 5 are in use, so a new name gets 2.
    const Case cases[] = {
        {u"P-5", u"5", 1}, {u"NEW", u"2", -1}, {u"p-5", u"2", -1}, // names compare character for character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            EXPECT_FALSE(::IsWindowEnabled(item(dlg, IDC_PNO)));
            EXPECT_FALSE(dialog.m_pno.InputMode());
            EXPECT_TRUE(dialog.m_pnm.InputMode());
            enter_text(item(dlg, IDC_PNM), c.name);
            EXPECT_EQ(text_of(item(dlg, IDC_PNO)), c.number);
            EXPECT_EQ(dialog.m_pno.GetZADDR(), c.record);
            dialog.m_pno.SetFocusPnonm();
            EXPECT_EQ(focus_id(), IDC_PNM);
            // Emptying the name empties the number.
            focus(item(dlg, IDC_PNM));
            press(VK_BACK);
            press(VK_TAB);
            EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"");
        });
    }
}

// A screen that stores the point with its coordinates reads the pair first: what PutPnonm would
// store, and nothing stored. A pair that names no point gets the same answer from both.
TEST_F(PointFieldsTest, ReadPnonmReadsWhatPutPnonmStoresAndStoresNothing) {
    struct Case {
        const char* what;
        bool name_input;
        const char16_t* number; // nullptr: not typed
        const char16_t* name;
        bool leave_name; // false: the name is still being typed
        int result;
        int read_number;
        const char16_t* read_name;
    };
    const Case cases[] = {
        {"a held number under another name", false, u"1", u"NEW", false, 0, 1, u"NEW"},
        {"a new number, its name's blanks cut", false, u"9", u"Q-9  ", true, 0, 9, u"Q-9"},
        {"name input, a new name", true, nullptr, u"R1", true, 0, 2, u"R1"},
        {"name input, a held name", true, nullptr, u"P-5", false, 0, 5, u"P-5"},
        {"number input without a number", false, u"", u"A", true, -1, 999999999, u"A"},
        {"name input without a name", true, nullptr, u"", true, -2, 999999999, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_name_input(c.name_input);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            if (c.number != nullptr)
                enter_text(item(dlg, IDC_PNO), c.number);
            if (c.leave_name) {
                enter_text(item(dlg, IDC_PNM), c.name);
            } else {
                focus(item(dlg, IDC_PNM));
                type(c.name);
            }
            int number = 0;
            CString name;
            EXPECT_EQ(dialog.m_pno.ReadPnonm(&number, &name), c.result);
            EXPECT_EQ(number, c.read_number);
            EXPECT_EQ(std::u16string(name.GetString()), c.read_name);
            if (c.result != 0) {
                EXPECT_EQ(dialog.m_pno.PutPnonm(), c.result);
            }
        });
    }
    EXPECT_EQ(JZaGetCnt(), 2) << "nothing was stored";
    WCHAR name[17] = {};
    ASSERT_EQ(JZaGetName(0, name), 0);
    EXPECT_EQ(std::u16string(name), u"BM1             ");
}

TEST_F(PointFieldsTest, PutPnonmAppendsANewPointAndCarriesItsRecord) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNO), u"9");
        enter_text(item(dlg, IDC_PNM), u"Q-9");
        EXPECT_EQ(dialog.m_pno.PutPnonm(), 0);
        EXPECT_EQ(JZaSearchNo(9), 2);
        EXPECT_EQ(dialog.m_pno.GetZADDR(), 2);
        // Renaming the known point updates its record.
        enter_text(item(dlg, IDC_PNM), u"Q-10");
        EXPECT_EQ(dialog.m_pno.PutPnonm(), 0);
        WCHAR name[17] = {};
        ASSERT_EQ(JZaGetName(2, name), 0);
        EXPECT_EQ(std::u16string(name), u"Q-10            ");
        EXPECT_EQ(JZaGetCnt(), 3);
    });
    // In name input the new name gets the lowest free number.
    use_name_input(true);
    FieldsDialog named;
    run_modal(named, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNM), u"R1");
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"2");
        EXPECT_EQ(named.m_pno.PutPnonm(), 0);
        EXPECT_EQ(JZaSearchName(u"R1"), 3);
        int number = 0;
        JZaGetNo(3, &number);
        EXPECT_EQ(number, 2);
    });
}

// The caption's OK button takes no focus, so a screen may store the pair while the number just
// typed is still in the field: it must go to a record of its own, never renumber the point that
// was shown before.
TEST_F(PointFieldsTest, PutPnonmTakesOverATypedNumberFirst) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNO), u"1");
        focus(item(dlg, IDC_PNO));
        type(u"9");
        EXPECT_EQ(dialog.m_pno.PutPnonm(), 0);
    });
    EXPECT_EQ(JZaSearchNo(1), 0) << "point 1 was renumbered";
    WCHAR name[17] = {};
    JZaGetName(0, name);
    EXPECT_EQ(std::u16string(name), u"BM1             ");
    EXPECT_EQ(JZaSearchNo(9), 2);
}

TEST_F(PointFieldsTest, PutPnonmTakesOverATypedNameFirstInNameInput) {
    use_name_input(true);
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNM), u"P-5");
        focus(item(dlg, IDC_PNM));
        type(u"Z-1");
        EXPECT_EQ(dialog.m_pno.PutPnonm(), 0);
    });
    WCHAR name[17] = {};
    JZaGetName(1, name);
    EXPECT_EQ(std::u16string(name), u"P-5             ") << "point 5 was renamed";
    EXPECT_EQ(JZaSearchName(u"Z-1"), 2);
}

// A screen reads the number (GetPno, which takes the text into the value) before it stores the
// pair, with the focus still in the number field: REC, the store button or a hot key pressed at
// once after typing. A number the list holds must find its record and name, never get a second
// record; the record of the point shown before must not be read or renamed.
TEST_F(PointFieldsTest, ATypedStoredNumberReadFirstFindsItsRecord) {
    struct Case {
        const char* what;
        bool shown_before; // point 1 shown first, so the pair carries its record
    };
    for (const Case& c : {Case{"a new point proposed", false}, Case{"point 1 shown", true}}) {
        SCOPED_TRACE(c.what);
        FieldsDialog dialog;
        run_modal(dialog, [&](HWND dlg) {
            if (c.shown_before)
                enter_text(item(dlg, IDC_PNO), u"1");
            else
                dialog.m_pno.SetPnonm(8, u"P-8");
            focus(item(dlg, IDC_PNO));
            type(u"5");
            EXPECT_EQ(dialog.m_pno.GetPno(), 5);
            EXPECT_EQ(dialog.m_pnm.GetPnm(), u"P-5");
            double x = 0, y = 0;
            EXPECT_EQ(dialog.m_pno.HasXY(), 1);
            EXPECT_EQ(dialog.m_pno.HasZ(), 0);
            EXPECT_EQ(dialog.m_pno.GetXY(&x, &y), 0);
            EXPECT_EQ(x, -3.0);
            EXPECT_EQ(y, 4.0);
            EXPECT_EQ(dialog.m_pno.PutPnonm(), 0);
            EXPECT_EQ(dialog.m_pno.GetZADDR(), 1);
        });
        EXPECT_EQ(JZaGetCnt(), 2) << "no second record";
        EXPECT_EQ(JZaFindNext(1, 1), -1);
        WCHAR name[17] = {};
        JZaGetName(1, name);
        EXPECT_EQ(std::u16string(name), u"P-5             ");
        JZaGetName(0, name);
        EXPECT_EQ(std::u16string(name), u"BM1             ");
    }
}

// The list may gain the shown number after the pair looked it up (another screen or step
// stored it): the pair stores into that record. In name input a name read before the store
// (GetPnm) finds its point the same way.
TEST_F(PointFieldsTest, APointStoredMeanwhileIsFoundWhenThePairIsStored) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND) {
        dialog.m_pno.SetPnonm(9, u"Q-9");
        ASSERT_EQ(JZaAppendNoName(9, u"Q-9"), 2);
        EXPECT_EQ(dialog.m_pno.PutPnonm(), 0);
        EXPECT_EQ(dialog.m_pno.GetZADDR(), 2);
    });
    EXPECT_EQ(JZaGetCnt(), 3);
    use_name_input(true);
    FieldsDialog named;
    run_modal(named, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNM), u"NEW");
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"2");
        focus(item(dlg, IDC_PNM));
        type(u"P-5");
        EXPECT_EQ(named.m_pnm.GetPnm(), u"P-5");
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"5");
        EXPECT_EQ(named.m_pno.PutPnonm(), 0);
        EXPECT_EQ(named.m_pno.GetZADDR(), 1);
    });
    EXPECT_EQ(JZaGetCnt(), 3) << "no second record";
}

// A screen empties only the number (a new element inserted before the one shown): the pair has
// no point then, not the one shown before, and the name stays on display.
TEST_F(PointFieldsTest, ANumberEmptiedByTheScreenLeavesNoPoint) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        enter_text(item(dlg, IDC_PNO), u"1");
        dialog.m_pno.SetVal(olza::formkit::k_no_int);
        EXPECT_EQ(dialog.m_pno.GetZADDR(), -1);
        EXPECT_EQ(dialog.m_pno.HasXY(), 0);
        EXPECT_EQ(dialog.m_pno.PutPnonm(), -1);
        EXPECT_EQ(text_of(item(dlg, IDC_PNM)), u"BM1");
    });
    EXPECT_EQ(JZaGetCnt(), 2);
}

TEST_F(PointFieldsTest, NameFieldSetters) {
    FieldsDialog dialog;
    run_modal(dialog, [&](HWND dlg) {
        dialog.m_pnm.SetPnm(u"BM1");
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"1");
        dialog.m_pnm.SetPnm(u"");
        EXPECT_EQ(text_of(item(dlg, IDC_PNO)), u"");
        EXPECT_EQ(dialog.m_pnm.SetInfo(u"free text", -1), 0);
        EXPECT_EQ(dialog.m_pnm.GetPnm(), u"free text");
    });
}

} // namespace
} // namespace formkit_test
