/*
 * Checks the child helpers of CommonUtil on small object trees, including a null parent, which
 * both helpers accept.
 */
#include <gtest/gtest.h>

#include "common/CommonUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using engine::GameObject;
using quarzo::CommonUtil;

TEST(CommonUtilTest, GetChildByNameLooksAtDirectChildrenOnly) {
    engine::Engine engine;
    GameObject& root = GameObject::create("root");
    GameObject& first = GameObject::create("item", &root);
    GameObject::create("item", &root);
    GameObject& other = GameObject::create("other", &root);
    GameObject::create("deep", &other);
    EXPECT_EQ(CommonUtil::getChildByName(nullptr, "item"), nullptr);
    // Two children share this name and the first one created wins. The match is case-sensitive.
    EXPECT_EQ(CommonUtil::getChildByName(&root, "item"), &first);
    EXPECT_EQ(CommonUtil::getChildByName(&root, "Item"), nullptr);
    EXPECT_EQ(CommonUtil::getChildByName(&root, "deep"), nullptr);
}

TEST(CommonUtilTest, RemoveAllChildrenTakesEffectAtTheEndOfTheFrame) {
    engine::Engine engine;
    GameObject& root = GameObject::create("root");
    GameObject& child = GameObject::create("a", &root);
    GameObject::create("grandchild", &child);
    GameObject::create("b", &root);
    CommonUtil::removeAllChildren(&root);
    // Removal is deferred, so both children are still listed until the frame ends.
    EXPECT_EQ(root.children().size(), 2u);
    engine.frame();
    EXPECT_TRUE(root.children().empty());
    // Only the root remains, so the grandchild went with its parent.
    EXPECT_EQ(engine.objectCount(), 1u);
    CommonUtil::removeAllChildren(nullptr);
}
