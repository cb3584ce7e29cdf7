// Tests for asset class identity and the weak-reference asset cache.
#include "core/assetmanager.h"

#include <gtest/gtest.h>

namespace {

// Smallest class derived from TAsset, enough to show how identity passes up the hierarchy. Its id
// is the address of its own static function, and IsKindOf tries that id before asking TAsset, so a
// probe answers to both ids while a plain TAsset does not answer to the probe's.
class ProbeAsset : public TAsset {
public:
    static intptr_t ClassId() { return reinterpret_cast<intptr_t>(&ProbeAsset::ClassId); }
    char const* GetTypeName() const override { return "ProbeAsset"; }
    bool IsKindOf(intptr_t id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

TEST(Asset, ClassIdentity) {
    ProbeAsset probe;
    TAsset base;
    EXPECT_TRUE(probe.IsKindOf(ProbeAsset::ClassId()));
    EXPECT_TRUE(probe.IsKindOf(TAsset::ClassId()));
    EXPECT_FALSE(base.IsKindOf(ProbeAsset::ClassId()));
    EXPECT_TRUE(base.IsKindOf(TAsset::ClassId()));
    EXPECT_FALSE(base.IsKindOf(0));
    EXPECT_STREQ(base.GetTypeName(), "TAsset");
    EXPECT_NE(ProbeAsset::ClassId(), TAsset::ClassId());
}

TEST(Asset, HandsOutSharedPointersToItself) {
    auto asset = std::make_shared<ProbeAsset>();
    std::shared_ptr<TAsset> self = asset->shared_from_this();
    EXPECT_EQ(self.get(), asset.get());
    // The owners are asset and self: shared_from_this joins the ownership that make_shared began
    // instead of starting a second count.
    EXPECT_EQ(asset.use_count(), 2);
}

TEST(AssetManager, SharesLiveAssetsAndForgetsDeadOnes) {
    TAssetManager manager;
    auto asset = std::make_shared<ProbeAsset>();
    manager.AddAsset("tex", asset);
    EXPECT_EQ(manager.GetAsset("tex").get(), asset.get());
    EXPECT_EQ(manager.GetAsset("tex"), manager.GetAsset("tex"));
    // The pointers returned above were temporaries, so a count of 1 shows that the manager keeps
    // nothing alive.
    EXPECT_EQ(asset.use_count(), 1);
    asset.reset();
    EXPECT_EQ(manager.GetAsset("tex"), nullptr);
    // The name outlives its asset, so HasEntry cannot tell whether GetAsset will give an object.
    EXPECT_TRUE(manager.HasEntry("tex"));
}

TEST(AssetManager, EntriesByExactName) {
    TAssetManager manager;
    EXPECT_EQ(manager.GetAsset("later"), nullptr);
    // Looking up an unknown name leaves an entry behind, which AddAsset must still be able to
    // fill.
    EXPECT_TRUE(manager.HasEntry("later"));
    auto later = std::make_shared<ProbeAsset>();
    manager.AddAsset("later", later);
    EXPECT_EQ(manager.GetAsset("later"), later);

    auto lower = std::make_shared<ProbeAsset>();
    auto upper = std::make_shared<ProbeAsset>();
    manager.AddAsset("snd", lower);
    manager.AddAsset("SND", upper);
    EXPECT_EQ(manager.GetAsset("snd"), lower);
    EXPECT_EQ(manager.GetAsset("SND"), upper);

    manager.AddAsset("snd", upper);
    EXPECT_EQ(manager.GetAsset("snd"), upper);
    manager.RemoveAsset("snd");
    manager.RemoveAsset("absent");
    EXPECT_FALSE(manager.HasEntry("snd"));
    EXPECT_EQ(manager.GetAsset("SND"), upper);
}

}  // namespace
