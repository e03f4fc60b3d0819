// C++ classes bound to clip symbols: the derived constructor sees the editor's
// children, editor-placed children of bound symbols are built as their class,
// and misuse is a clear developer error.
#include "platform/core/Error.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

const char* kArt = R"({"format": 1, "symbols": {
  "Scene": { "kind": "clip", "frames": 3, "layers": [
      { "symbol": "Back", "name": "_bg" },
      { "symbol": "Button", "name": "ok_btn", "x": 40, "y": 50 },
      { "symbol": "Popup", "name": "talk_pop" },
      { "keyframes": [ { "frame": 2, "symbol": "Back", "name": "late" } ] } ] },
  "Popup": { "kind": "clip", "frames": 6, "layers": [
      { "symbol": "Button", "name": "close_btn" },
      { "name": "in_txt", "text": { "width": 100, "height": 20, "text": "NNN" } } ] },
  "Button": { "kind": "clip", "layers": [ { "shape": [ { "fill": "#442222" }, { "rect": [0, 0, 60, 30] } ] } ] },
  "Back": { "kind": "shape", "draw": [ { "fill": "#000000" }, { "rect": [0, 0, 640, 960] } ] }
}})";

class Popup : public MovieClip {
public:
    Popup()
    {
        closeBtn = child<MovieClip>("close_btn");
        field = child<TextField>("in_txt");
        stop();
    }
    MovieClip* closeBtn;
    TextField* field;
};

class Scene : public MovieClip {
public:
    Scene()
    {
        // The editor's frame-1 children exist here, built before this body runs.
        ok = child<MovieClip>("ok_btn");
        okX = ok->x();
        popup = child<Popup>("talk_pop");
        lateSeen = findChild("late") != nullptr;
    }
    MovieClip* ok;
    double okX;
    Popup* popup;
    bool lateSeen;
};

class Throws : public MovieClip {
public:
    Throws() { child("no_such_child"); }
};

class Bound : public testing::Test {
protected:
    void SetUp() override { lib.loadText(kArt, "scene.json"); }
    SymbolLibrary lib;
};

TEST_F(Bound, DerivedConstructorSeesEditorChildrenAndBoundChildrenAreTheirClass)
{
    lib.bindClass<Scene>("Scene");
    lib.bindClass<Popup>("Popup");
    Ref<Scene> scene = lib.createAs<Scene>("Scene");
    EXPECT_DOUBLE_EQ(scene->okX, 40);
    ASSERT_NE(scene->popup, nullptr);
    EXPECT_NE(scene->popup->closeBtn, nullptr);
    EXPECT_EQ(scene->popup->field->text(), "NNN");
    EXPECT_FALSE(scene->popup->isPlaying());
    EXPECT_FALSE(scene->lateSeen);
    scene->gotoAndStop(2);
    EXPECT_NE(scene->findChild("late"), nullptr);
    EXPECT_EQ(scene->child<Popup>("talk_pop"), scene->popup) << "the editor child keeps its identity";
    // create() by name gives the bound class too, and the Popup's own timeline is intact.
    Ref<DisplayObject> again = lib.create("Popup");
    EXPECT_NE(dynamic_cast<Popup*>(again.get()), nullptr);
    EXPECT_EQ(static_cast<Popup*>(again.get())->totalFrames(), 6);
    EXPECT_TRUE(lib.isBound("Scene"));
    EXPECT_FALSE(lib.isBound("Button"));
}

TEST_F(Bound, UnboundSymbolsArePlainClips)
{
    lib.bindClass<Scene>("Scene");
    // Popup is not bound here: Scene's constructor asks for a Popup and gets a plain clip.
    try {
        lib.create("Scene");
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("talk_pop"), std::string::npos) << e.what();
    }
    Ref<MovieClip> plain = lib.createClip("Popup");
    const MovieClip& built = *plain;
    EXPECT_EQ(typeid(built), typeid(MovieClip));
    EXPECT_THROW(lib.createAs<Scene>("Popup"), DeveloperError);
}

TEST_F(Bound, BindingMistakesAreDeveloperErrors)
{
    lib.bindClass<Popup>("Popup");
    EXPECT_THROW(lib.bindClass<Scene>("Popup"), DeveloperError); // bound twice
    EXPECT_THROW(lib.bindClass<Scene>("Back"), DeveloperError);  // a shape takes no class
    // A binding made before the art arrives is checked when the art loads.
    SymbolLibrary early;
    early.bindClass<Scene>("Back");
    EXPECT_THROW(early.loadText(kArt, "scene.json"), DeveloperError);
    EXPECT_FALSE(early.has("Back"));
}

TEST_F(Bound, ConstructorThatThrowsLeavesNoPendingTimeline)
{
    lib.bindClass<Throws>("Button");
    EXPECT_THROW(lib.create("Button"), DeveloperError);
    EXPECT_EQ(MovieClip::create()->timeline(), nullptr);
    EXPECT_THROW(lib.create("Scene"), DeveloperError); // its editor child fails the same way
    EXPECT_EQ(MovieClip::create()->timeline(), nullptr);
}

} // namespace
