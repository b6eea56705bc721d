#include "mission/Dialough.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace sky {
namespace {

struct TypingBox {
  Runtime rt;
  Dialough* box = nullptr;
  Text* text = nullptr;
  TypingBox() {
    rt.log().setEcho(false);
    SceneObject& o = rt.scene().createObject("Box");
    text = &o.addComponent<Text>();
    text->text = "old";
    text->setEnabled(false);
    box = &o.addComponent<Dialough>();
    box->DlgBar_Text = text->refAs<Text>();
    rt.frame();
  }
  // What the text element showed right after the call, then after each frame until the typing
  // sequence ended.
  std::vector<std::string> typeOut(const std::string& message) {
    box->ShowDlgBar(message);
    std::vector<std::string> shown{text->text};
    while (box->runningSequences() > 0 && shown.size() < 100) {
      rt.frame();
      shown.push_back(text->text);
    }
    return shown;
  }
};

TEST(DialoughTest, RevealsOneCharacterAFrameThenWaitsOnceMore) {
  TypingBox t;
  // Three characters in three frames, a fourth frame's wait, and the end in the fifth.
  EXPECT_EQ(t.typeOut("Go!"), (std::vector<std::string>{"G", "Go", "Go!", "Go!", "Go!"}));
  EXPECT_TRUE(t.text->enabled());
  EXPECT_EQ(t.box->Complete_Text, "Go!");
  EXPECT_EQ(t.typeOut(""), (std::vector<std::string>{"", ""})) << "an empty message clears the box";
}

TEST(DialoughTest, ACharacterOfSeveralBytesIsRevealedWhole) {
  TypingBox t;
  EXPECT_EQ(t.typeOut("né→"), (std::vector<std::string>{"n", "né", "né→", "né→", "né→"}));
  EXPECT_EQ(t.box->CharText, (std::vector<std::string>{"n", "é", "→"}));
}

TEST(DialoughTest, TheWaitIsGameTimeSoTypingStopsWhileTimeIsFrozen) {
  TypingBox t;
  t.box->ShowDlgBar("abc");
  t.rt.time().setTimeScale(0.0f);
  t.rt.runFrames(10);
  EXPECT_EQ(t.text->text, "a");
  t.rt.time().setTimeScale(1.0f);
  t.rt.runFrames(2);
  EXPECT_EQ(t.text->text, "abc");
}

}  // namespace
}  // namespace sky
