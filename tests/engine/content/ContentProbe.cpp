/*
 * Ties the names used in content text to the probe types' C++ members. Each Reflect function pairs
 * names with member pointers, and RegisterContentProbeTypes makes the types known to the registry,
 * the field kinds and the asset cache. The fixture calls it in its constructor, before it creates
 * its cache, so it runs again for every test in the process.
 */
#include "ContentProbe.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/RecordInfo.h"

namespace sl {

// The next field points to the same asset type, so one asset can lead to another.
void ProbeAsset::Reflect(TypeBuilder<ProbeAsset>& t) {
  t.Field("speed", &ProbeAsset::speed).Field("label", &ProbeAsset::label).Field("next", &ProbeAsset::next);
}

// Lists only what this class adds; speed is still settable on a ProbeAssetFast through its base.
void ProbeAssetFast::Reflect(TypeBuilder<ProbeAssetFast>& t) { t.Field("boost", &ProbeAssetFast::boost); }

void OtherAsset::Reflect(TypeBuilder<OtherAsset>& t) { t.Field("n", &OtherAsset::n); }

// The strings are the keys that scene text uses, so changing one breaks the content that names it.
// Members left out here, such as iAtAwake and picked, are results for tests to read, not content.
void ContentProbe::Reflect(TypeBuilder<ContentProbe>& t) {
  t.Field("i", &ContentProbe::i)
      .Field("u", &ContentProbe::u)
      .Field("big", &ContentProbe::big)
      .Field("f", &ContentProbe::f)
      .Field("d", &ContentProbe::d)
      .Field("b", &ContentProbe::b)
      .Field("s", &ContentProbe::s)
      .Enum("mode", &ContentProbe::mode, {{"Idle", ProbeMode::Idle}, {"Run", ProbeMode::Run}, {"Hide", ProbeMode::Hide}})
      .Field("v2", &ContentProbe::v2)
      .Field("v3", &ContentProbe::v3)
      .Field("q", &ContentProbe::q)
      .Field("color", &ContentProbe::color)
      .Field("mask", &ContentProbe::mask)
      .Field("ints", &ContentProbe::ints)
      .Field("strings", &ContentProbe::strings)
      .Field("flags", &ContentProbe::flags)
      .Field("points", &ContentProbe::points)
      .Field("triple", &ContentProbe::triple)
      .Field("record", &ContentProbe::record)
      .Field("records", &ContentProbe::records)
      .Field("target", &ContentProbe::target)
      .Field("point", &ContentProbe::point)
      .Field("peer", &ContentProbe::peer)
      .Field("targets", &ContentProbe::targets)
      .Field("asset", &ContentProbe::asset)
      .Field("assets", &ContentProbe::assets)
      .Field("spawn", &ContentProbe::spawn)
      .Field("onClick", &ContentProbe::onClick)
      .Field("onEvents", &ContentProbe::onEvents);
  // Bindings find these by name. Between them they take no argument, an int, a string and an
  // object.
  t.Method("Ping", &ContentProbe::Ping).Method("Add", &ContentProbe::Add).Method("Say", &ContentProbe::Say).Method("Pick", &ContentProbe::Pick);
}

void ProbeOther::Reflect(TypeBuilder<ProbeOther>&) {}

void RegisterContentProbeTypes() {
  ContentFieldKinds::RegisterObjectType<ContentProbe>();
  ContentFieldKinds::RegisterObjectType<ProbeOther>();
  TypeRegistry::Instance().Register<ProbeAsset>();
  TypeRegistry::Instance().Register<ProbeAssetFast>();
  TypeRegistry::Instance().Register<OtherAsset>();
  // Files under probes/ may hold a ProbeAssetFast as well, so that class needs a type entry but no
  // folder of its own.
  AssetCache::RegisterReflected<ProbeAsset>("probes/");
  AssetCache::RegisterReflected<OtherAsset>("others/");
  // Needed for the triple field, a std::array of exactly this element type and size.
  ContentFieldKinds::RegisterArray<float, 3>();
  // A record is a plain struct without a Reflect function, so its fields are described here. The
  // mode names repeat those in ContentProbe::Reflect and should stay the same in both.
  RecordInfo::Register<ProbeRecord>("ProbeRecord")
      .Field("count", &ProbeRecord::count)
      .Field("label", &ProbeRecord::label)
      .Field("at", &ProbeRecord::at)
      .Enum("mode", &ProbeRecord::mode, {{"Idle", ProbeMode::Idle}, {"Run", ProbeMode::Run}, {"Hide", ProbeMode::Hide}})
      .Field("who", &ProbeRecord::who)
      .Field("weights", &ProbeRecord::weights);
}

}  // namespace sl
