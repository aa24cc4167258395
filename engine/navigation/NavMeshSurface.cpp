/*
 * Builds a navigation mesh from the level's sources and hands it to the navigation service. Each
 * build collects and filters the sources, hashes them with the settings, and stops early if that
 * digest matches the running build or the current mesh. Otherwise it builds at once or on a
 * worker, and both ways end in Install, which swaps the mesh. The service holds raw pointers to
 * this surface and its mesh, so both must be withdrawn there before they are destroyed.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <future>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"

namespace sl {

namespace {

// FNV-1a over the values a build reads: equal digests, equal meshes.
class Digest {
 public:
  // Works byte by byte and depends on order. Floats count by their bits, so 0.0 and -0.0 give
  // different digests although they compare equal.
  void Add(const void* bytes, size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) value_ = (value_ ^ p[i]) * kPrime;
  }
  void Add(float f) { Add(&f, sizeof f); }
  void Add(int i) { Add(&i, sizeof i); }
  void Add(const Vector3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t value() const { return value_; }

 private:
  static constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t value_ = 14695981039346656037ull;
};

// Anything that changes the mesh must be added here, or BuildNavMesh will take a changed level for
// the old one. The owner and the thread count are left out, so they alone never cause a rebuild.
uint64_t DigestOf(const NavMeshBuildSettings& s, CollectObjects collect, const Vector3& centre, const Vector3& size,
                  const std::vector<NavMeshBuildSource>& sources) {
  Digest d;
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.minRegionArea})
    d.Add(f);
  d.Add(s.tileSize);
  d.Add(static_cast<int>(s.partition));
  d.Add(static_cast<int>(collect));
  d.Add(centre);
  d.Add(size);
  for (const NavMeshBuildSource& src : sources) {
    d.Add(static_cast<int>(src.shape));
    d.Add(src.transform.m, sizeof src.transform.m);
    d.Add(src.size);
    d.Add(src.area);
    d.Add(static_cast<int>(src.vertices.size()));
    for (const Vector3& v : src.vertices) d.Add(v);
    d.Add(src.indices.data(), src.indices.size_bytes());
  }
  return d.value();
}

struct Collectors {
  std::vector<std::pair<int, NavMeshSurface::SourceCollector>> list;
  int next = 1;
};

// Created on first use, so a collector can be added even during static initialisation of another
// source file.
Collectors& collectors() {
  static Collectors c;
  return c;
}

}  // namespace

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("layerMask", &NavMeshSurface::layerMask);
  t.Enum("collectObjects", &NavMeshSurface::collectObjects,
         {{"All", CollectObjects::All}, {"Volume", CollectObjects::Volume}, {"Children", CollectObjects::Children}});
  t.Field("center", &NavMeshSurface::center);
  t.Field("size", &NavMeshSurface::size);
  t.Field("agentRadius", &NavMeshSurface::agentRadius);
  t.Field("agentHeight", &NavMeshSurface::agentHeight);
  t.Field("agentClimb", &NavMeshSurface::agentClimb);
  t.Field("agentSlope", &NavMeshSurface::agentSlope);
  t.Field("cellSize", &NavMeshSurface::cellSize);
  t.Field("cellHeight", &NavMeshSurface::cellHeight);
  t.Field("tileSize", &NavMeshSurface::tileSize);
  t.Enum("partition", &NavMeshSurface::partition,
         {{"Watershed", NavMeshPartition::Watershed},
          {"Monotone", NavMeshPartition::Monotone},
          {"Layers", NavMeshPartition::Layers}});
  t.Field("minRegionArea", &NavMeshSurface::minRegionArea);
  t.Field("buildOnEnable", &NavMeshSurface::buildOnEnable);
  t.Field("buildInBackground", &NavMeshSurface::buildInBackground);
  t.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
  t.Method("RemoveData", &NavMeshSurface::RemoveData);
}

// A build on a worker, with its own copies of the sources' meshes.
struct NavMeshSurface::Background {
  std::vector<std::vector<Vector3>> vertices;
  std::vector<std::vector<int>> indices;
  std::vector<NavMeshBuildSource> sources;
  uint64_t digest = 0;
  float readyAt = 0.0f;  // unscaled time the new mesh is put in place
  std::string error;
  std::future<std::unique_ptr<NavMeshData>> result;  // last: waited for before the copies go
};

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
  // Blocks until a running worker is done, because the future from std::async waits in its
  // destructor.
  background_.reset();
  // Current rather than Get, so that teardown does not create a new service.
  if (NavigationSystem* nav = NavigationSystem::Current()) {
    nav->StopWatchingBuild(this);
    nav->CancelBuild(this);
    if (registered_) nav->RemoveData(data_.get());
  }
}

NavMeshBuildSettings NavMeshSurface::buildSettings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentClimb = agentClimb;
  s.agentSlope = agentSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  s.partition = partition;
  s.minRegionArea = minRegionArea;
  return s;
}

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
  std::vector<NavMeshBuildSource> all;
  for (NavMeshSource* src : FindObjectsOfType<NavMeshSource>())
    if (src->enabled()) all.push_back(src->ToBuildSource());
  // Collectors run before the filters, so what they add is filtered too. A source without an owner
  // passes the layer test but is dropped in Children mode.
  for (auto& [id, fn] : collectors().list) fn(*this, all);

  // Only the position is used, so the volume ignores this object's rotation and scale. At x = 10
  // with center.x = 0 and size.x = 10 it spans x = 5 to 15.
  Bounds volume(transform()->position() + center, size);
  std::vector<NavMeshBuildSource> out;
  out.reserve(all.size());
  for (NavMeshBuildSource& s : all) {
    // The mask has one bit per layer: layer 3 passes when bit 1 << 3 = 8 is set.
    if (s.owner && !(layerMask & (1 << s.owner->layer()))) continue;
    if (collectObjects == CollectObjects::Children &&
        !(s.owner && s.owner->transform()->IsChildOf(transform())))
      continue;
    if (collectObjects == CollectObjects::Volume && !volume.Intersects(s.WorldBounds())) continue;
    out.push_back(std::move(s));
  }
  return out;
}

void NavMeshSurface::BuildNavMesh() {
  NavigationSystem* nav = NavigationSystem::Get();
  // This call does the work of a queued first build, so the request is withdrawn.
  if (nav) nav->CancelBuild(this);
  std::vector<NavMeshBuildSource> sources = CollectSources();
  // Stays at its default for All and Children, so moving the surface in those modes does not by
  // itself change the digest.
  Bounds bounds;
  if (collectObjects == CollectObjects::Volume) bounds = Bounds(transform()->position() + center, size);
  const NavMeshBuildSettings settings = buildSettings();
  const uint64_t digest = DigestOf(settings, collectObjects, bounds.center, bounds.size(), sources);
  if (background_ && background_->digest == digest) return;  // already on its way
  background_.reset();  // a newer layout: the running build is of no use
  if (nav) nav->StopWatchingBuild(this);
  // Comes after the running build is dropped. If the mesh has digest A, a build of B is running
  // and the level returns to A, B is discarded and the mesh stays.
  if (data_ && digest == builtFrom_) return;  // the same mesh again
  // Without a mesh there is nothing to serve in the meantime, so a first build runs here on the
  // calling thread.
  if (buildInBackground && data_) {
    StartBackgroundBuild(settings, std::move(sources), bounds, digest);
    return;
  }
  std::string error;
  std::unique_ptr<NavMeshData> built = NavMeshBuilder::Build(settings, sources, bounds, &error);
  Install(std::move(built), error, digest);
}

void NavMeshSurface::StartBackgroundBuild(const NavMeshBuildSettings& settings, std::vector<NavMeshBuildSource> sources,
                                          const Bounds& bounds, uint64_t digest) {
  auto bg = std::make_unique<Background>();
  bg->digest = digest;
  // A rebuild asked for at 10.0 goes in on the first frame at or after 10.25, even if the worker
  // is done sooner.
  bg->readyAt = Time::unscaledTime + kBackgroundBuildTime;
  bg->vertices.reserve(sources.size());
  bg->indices.reserve(sources.size());
  for (NavMeshBuildSource& src : sources) {
    // The meshes' own arrays may change or go while the worker reads.
    bg->vertices.emplace_back(src.vertices.begin(), src.vertices.end());
    bg->indices.emplace_back(src.indices.begin(), src.indices.end());
    // Points the source at the private copy. Moving the sources afterwards leaves these arrays
    // where they are.
    src.vertices = bg->vertices.back();
    src.indices = bg->indices.back();
    // The object may be destroyed during the build, and the filters that need it have already run.
    src.owner = nullptr;
  }
  bg->sources = std::move(sources);
  NavMeshBuildSettings one = settings;
  one.threads = 1;  // one worker, leaving the other cores to the game
  Background* b = bg.get();
  // Captures the raw pointer, which stays good when background_ takes ownership because the object
  // itself does not move. launch::async forces a thread; a deferred task would only run inside
  // get().
  b->result = std::async(std::launch::async, [b, one, bounds] {
    return NavMeshBuilder::Build(one, b->sources, bounds, &b->error);
  });
  background_ = std::move(bg);
  if (NavigationSystem* nav = NavigationSystem::Get()) nav->WatchBuild(this);
}

void NavMeshSurface::FinishBackgroundBuild() {
  if (!background_ || Time::unscaledTime < background_->readyAt) return;
  // Taken out of background_ first, because Install calls RemoveData, which discards whatever
  // build is still held there.
  std::unique_ptr<Background> done = std::move(background_);
  if (NavigationSystem* nav = NavigationSystem::Current()) nav->StopWatchingBuild(this);
  // Waits for a late worker. The error text may be read only after this, since the worker writes
  // it.
  std::unique_ptr<NavMeshData> built = done->result.get();
  Install(std::move(built), done->error, done->digest);
}

void NavMeshSurface::Install(std::unique_ptr<NavMeshData> built, const std::string& error, uint64_t digest) {
  // A failed build leaves data_ and builtFrom_ alone, so the old mesh keeps serving and the next
  // BuildNavMesh tries again.
  if (!built) {
    Debug::LogError("NavMeshSurface " + gameObject()->name() + ": " + error);
    return;
  }
  if (!error.empty()) Debug::LogWarning("NavMeshSurface " + gameObject()->name() + ": " + error);
  // The old mesh must leave the service before data_ is overwritten, which frees it.
  RemoveData();
  data_ = std::move(built);
  builtFrom_ = digest;
  NavigationSystem* nav = NavigationSystem::Get();
  // A disabled surface keeps the new mesh to itself until OnEnable registers it.
  if (nav && isActiveAndEnabled()) {
    nav->AddData(data_.get());
    registered_ = true;
  }
}

void NavMeshSurface::RemoveData() {
  // A running rebuild goes too; otherwise it would bring a mesh back after the removal.
  if (background_) {
    background_.reset();
    if (NavigationSystem* nav = NavigationSystem::Current()) nav->StopWatchingBuild(this);
  }
  if (!data_) return;
  if (NavigationSystem* nav = NavigationSystem::Current(); nav && registered_) nav->RemoveData(data_.get());
  registered_ = false;
  data_.reset();
}

void NavMeshSurface::OnEnable() {
  NavigationSystem* nav = NavigationSystem::Get();
  if (!nav) return;
  // A mesh kept through a disable is registered again as it is, without checking whether the
  // sources have changed.
  if (data_) {
    nav->AddData(data_.get());
    registered_ = true;
  } else if (buildOnEnable) {
    nav->RequestBuild(this);
  }
}

// Keeps the mesh for the next enable. A rebuild on a worker carries on and is still installed, but
// stays unregistered while the surface is disabled.
void NavMeshSurface::OnDisable() {
  if (NavigationSystem* nav = NavigationSystem::Current()) {
    nav->CancelBuild(this);
    if (registered_) nav->RemoveData(data_.get());
  }
  registered_ = false;
}

// Returns the id that RemoveSourceCollector takes; ids count up from 1 and are not reused after a
// removal. A collector must not add or remove collectors while it runs, as CollectSources is
// walking the list.
int NavMeshSurface::AddSourceCollector(SourceCollector collector) {
  Collectors& c = collectors();
  c.list.emplace_back(c.next, std::move(collector));
  return c.next++;
}

void NavMeshSurface::RemoveSourceCollector(int id) {
  std::erase_if(collectors().list, [id](const auto& e) { return e.first == id; });
}

}  // namespace sl
