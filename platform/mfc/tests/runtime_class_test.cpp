/*
 * Checks the run-time class records: what they hold, the walk along their base pointers, making
 * objects from them, and catching an exception thrown by another library. The shapes come from the
 * fixture library and CCube is defined here, so its base chain crosses from the test program into
 * that library. Each test makes its own objects and depends on no other test.
 */
#include "platform/mfc/object.h"

#include "platform/mfc/exception.h"
#include "platform/mfc/file.h"
#include "platform/mfc/tests/fixtures/shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A third level, in the test program, on top of the fixture library's classes.
class CCube : public CSquare {
    DECLARE_DYNCREATE(CCube)
public:
    int Corners() const override { return 8; }
};
IMPLEMENT_DYNCREATE(CCube, CSquare)

TEST(RuntimeClass, RecordsNameSizeSchemaAndBase) {
    struct Row {
        CRuntimeClass* cls;
        const char* name;
        int size;
        CRuntimeClass* base;
        bool creatable;
    } rows[] = {
        {RUNTIME_CLASS(CObject), "CObject", static_cast<int>(sizeof(CObject)), nullptr, false},
        {RUNTIME_CLASS(CShape), "CShape", static_cast<int>(sizeof(CShape)), RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CSquare), "CSquare", static_cast<int>(sizeof(CSquare)), RUNTIME_CLASS(CShape), true},
        {RUNTIME_CLASS(CShapeSet), "CShapeSet", static_cast<int>(sizeof(CShapeSet)), RUNTIME_CLASS(CObject),
         false},
        {RUNTIME_CLASS(CCube), "CCube", static_cast<int>(sizeof(CCube)), RUNTIME_CLASS(CSquare), true},
        {RUNTIME_CLASS(CFile), "CFile", static_cast<int>(sizeof(CFile)), RUNTIME_CLASS(CObject), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(r.cls->m_lpszClassName, r.name);
        // The size in a fixture class's record comes from the library, while sizeof is the test
        // program's view, so both must agree on the object's layout.
        EXPECT_EQ(r.cls->m_nObjectSize, r.size);
        EXPECT_EQ(r.cls->m_wSchema, 0xFFFFu);
        EXPECT_EQ(r.cls->m_pBaseClass, r.base);
        EXPECT_EQ(r.cls->m_pfnCreateObject != nullptr, r.creatable);
    }
}

TEST(RuntimeClass, IsKindOfWalksTheBasesAcrossLibraries) {
    CSquare square;
    CShape& shape = square;
    EXPECT_EQ(shape.GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    EXPECT_TRUE(shape.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(shape.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(shape.IsKindOf(RUNTIME_CLASS(CObject)));
    // The walk goes only from a class up to its bases, so a square is no cube although CCube
    // derives from CSquare.
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCube)));
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_FALSE(shape.IsKindOf(nullptr));

    CCube cube;
    EXPECT_TRUE(cube.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(RUNTIME_CLASS(CCube)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
}

TEST(RuntimeClass, CreateObjectMakesTheRecordsClass) {
    struct Row {
        CRuntimeClass* cls;
        int corners;
    } rows[] = {{RUNTIME_CLASS(CShape), 0}, {RUNTIME_CLASS(CSquare), 4}, {RUNTIME_CLASS(CCube), 8}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cls->m_lpszClassName);
        std::unique_ptr<CObject> object(r.cls->CreateObject());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), r.cls);
        // Stops the test before the static_cast below, which would be undefined for an object that
        // is not a CShape.
        ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(CShape)));
        EXPECT_EQ(static_cast<CShape*>(object.get())->Corners(), r.corners);
    }
    // Neither record has a creation function, as the first test expects, so the answer is null.
    EXPECT_EQ(RUNTIME_CLASS(CShapeSet)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, ExceptionsOfAnotherLibraryAreCaughtByTheirBase) {
    bool caught = false;
    try {
        ThrowShapeException(3);
    } catch (CException* e) {
        caught = true;
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CShapeException)));
        EXPECT_EQ(static_cast<CShapeException*>(e)->m_corners, 3);
        // Caught by pointer, the exception belongs to this handler, which releases it after the
        // last use.
        e->Delete();
    }
    // Without the flag the test would also pass when nothing is thrown.
    EXPECT_TRUE(caught);
}

} // namespace
