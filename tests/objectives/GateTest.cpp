/*
 * Checks that a Gate sets "IsOpen" on its Animator at any entry and clears it at any exit,
 * whatever the tag and without counting who is still inside.
 */
#include "objectives/Gate.h"

#include <gtest/gtest.h>

#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

TEST(Gate, OpensOnAnyEntryAndTheFirstToLeaveClosesIt) {
  test::TriggerRig rig;
  rig.add("Hero", "Player");
  rig.add("Crate", "Untagged");
  auto& gate = rig.add("Gate", "Untagged").addComponent<Gate>();
  // The reference is set before the first entry, since the gate acts through it.
  gate.anm = rig.at("Gate").addComponent<Animator>().refAs<Animator>();
  rig.rt.frame(rig.kFrame);

  rig.enter("Hero", "Gate");
  EXPECT_TRUE(gate.anm->getBool("IsOpen"));
  rig.enter("Crate", "Gate");
  EXPECT_TRUE(gate.anm->getBool("IsOpen"));
  rig.exit("Crate", "Gate");
  EXPECT_FALSE(gate.anm->getBool("IsOpen")) << "the hero is still inside, but the gate does not count";
  // The second exit finds the gate already closed and leaves it so.
  rig.exit("Hero", "Gate");
  EXPECT_FALSE(gate.anm->getBool("IsOpen"));
}

}  // namespace
}  // namespace sky
