/*
 * Keeps the scene's tree and the flat lists derived from it: components in scene order, one list
 * per walk, and objects by tag. A change to the tree just sets dirty flags, and the lists are
 * rebuilt when next asked for, the component lists not while a walk runs. Components waiting for
 * start gather in pending_, from which runStarts takes a sorted batch. Destruction is split too:
 * destroy posts a reference, and flushDestroyed ends and frees the object later. goLive opens the
 * period in which attached objects get activation calls, and teardown closes it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "engine/runtime/Runtime.h"

namespace sky {

namespace {
// For a component whose class has no direct calls of its own (see ComponentType::callRun).
const CallRun kVirtualRuns[calls::kWalks] = {
    [](Component* const* first, Component* const* last) {
      detail::runEach(first, last, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    },
    [](Component* const* first, Component* const* last) {
      detail::runEach(first, last, "update", [](Component& c) { c.update(); });
    },
    [](Component* const* first, Component* const* last) {
      detail::runEach(first, last, "lateUpdate", [](Component& c) { c.lateUpdate(); });
    },
};
}  // namespace

std::unique_ptr<SceneObject> Template::build(Scene& scene) const { return builder_(scene); }

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

Scene::~Scene() {
  if (live_) teardown();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  return attach(createDetached(std::move(name)), parent);
}

std::unique_ptr<SceneObject> Scene::createDetached(std::string name) {
  return std::make_unique<SceneObject>(*this, std::move(name));
}

SceneObject& Scene::attach(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  assert(tree && &tree->scene() == this);
  if (parent) return parent->adopt(std::move(tree));
  SceneObject& o = *tree;
  roots_.push_back(std::move(tree));
  // Marked before the activation calls, because a component or child added from inside one is
  // activated on the spot only under an attached object.
  o.markAttached(true);
  structureChanged();
  if (live_ && o.activeInHierarchy()) o.propagateActivation(true);
  return o;
}

SceneObject& Scene::instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
  auto tree = t.build(*this);
  // Placed before attaching, so its components wake up where they belong.
  tree->transform().setPositionAndRotation(position, rotation);
  if (parent) {
    // World placement under the parent: adopt first would wake it at the wrong place.
    const glm::mat4 inv = glm::inverse(parent->transform().worldMatrix());
    // The wanted world position is turned into the parent's space: under an unrotated, unscaled
    // parent at (10, 0, 0), position (12, 0, 0) becomes local (2, 0, 0).
    tree->transform().setLocalPosition(glm::vec3(inv * glm::vec4(position, 1.0f)));
    tree->transform().setLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
  }
  return attach(std::move(tree), parent);
}

void Scene::destroy(SceneObject& object, double delaySeconds) {
  if (delaySeconds > 0.0) {
    Time& t = runtime_.time();
    // The delayed action holds a reference, not a pointer, so an object that went in the meantime
    // reads as empty and nothing happens.
    runtime_.scheduler().actAt(t.time() + delaySeconds, t.frameCount(), [ref = object.ref()] {
      if (SceneObject* o = ref.get()) o->scene().destroy(*o);
    });
    return;
  }
  // Posting twice has no further effect. Until the flush the object stays in the tree, and the
  // searches pass over it by this flag.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  toDestroy_.push_back(object.ref());
}

bool Scene::flushDestroyed() {
  if (toDestroy_.empty()) return false;
  // onDestroy may post more; they go in the same flush.
  while (!toDestroy_.empty()) {
    // The batch is swapped out first, so a destroy call made while it is worked through appends to
    // toDestroy_ without disturbing this loop.
    std::vector<ObjectRef> batch;
    batch.swap(toDestroy_);
    for (auto& ref : batch) {
      SceneObject* o = ref.get();
      if (!o) continue;  // went with a parent already
      // This empties the references to the whole tree but frees nothing; the owning pointer among
      // the siblings keeps o valid until the erase. If a parent and its child are both posted,
      // parent first, the child's reference is therefore empty when its turn comes.
      o->destroyTree();
      auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; });
      assert(it != siblings.end());
      siblings.erase(it);
    }
  }
  // The order, walk and tag lists may still hold pointers to what was just freed, so they must be
  // marked for rebuilding.
  structureChanged();
  return true;
}

namespace {

// Depth first in scene order, without recursion limits mattering for scene sizes we have. A
// plain function, not a closure of its own: finding by tag runs every frame and must not allocate.
SceneObject* findUnder(SceneObject& o, const std::function<bool(const SceneObject&)>& pred, bool activeOnly) {
  // Stopping at an inactive object skips everything below it, so with activeOnly a hit found from
  // a root is active in the hierarchy.
  if (activeOnly && !o.activeSelf()) return nullptr;
  if (!o.destroyPending() && pred(o)) return &o;
  for (const auto& c : o.children())
    if (SceneObject* hit = findUnder(*c, pred, activeOnly)) return hit;
  return nullptr;
}

}  // namespace

SceneObject* Scene::findIf(const std::function<bool(const SceneObject&)>& pred, bool activeOnly) const {
  for (const auto& r : roots_)
    if (SceneObject* hit = findUnder(*r, pred, activeOnly)) return hit;
  return nullptr;
}

void Scene::rebuildTagged() const {
  for (Tagged& t : tagged_) t.objects.clear();
  // Depth first in scene order; a game has a handful of tags, so a walk over them is enough.
  const auto add = [this](const auto& self, SceneObject& o) -> void {
    // Objects with an empty tag are left out of the lists, which is why findWithTag walks the tree
    // for an empty tag.
    if (!o.tag().empty()) {
      auto it = std::find_if(tagged_.begin(), tagged_.end(), [&](const Tagged& t) { return t.tag == o.tag(); });
      if (it == tagged_.end()) it = tagged_.insert(tagged_.end(), Tagged{o.tag(), {}});
      it->objects.push_back(&o);
    }
    for (const auto& c : o.children()) self(self, *c);
  };
  for (const auto& r : roots_) add(add, *r);
  taggedDirty_ = false;
}

SceneObject* Scene::findWithTag(std::string_view tag, const std::function<bool(const SceneObject&)>& accept) const {
  if (tag.empty())
    return findIf([&](const SceneObject& o) { return o.tag().empty() && (!accept || accept(o)); }, true);
  // The lists ignore activity and posted destruction, as neither marks them dirty when it changes;
  // both are checked per object below.
  if (taggedDirty_) rebuildTagged();
  for (const Tagged& t : tagged_) {
    if (t.tag != tag) continue;
    // The first that the walk would reach: every object above it active, as it is.
    for (SceneObject* o : t.objects)
      if (!o->destroyPending() && o->activeInHierarchy() && (!accept || accept(*o))) return o;
    return nullptr;
  }
  return nullptr;
}

SceneObject* Scene::find(std::string_view name) const {
  return findIf([name](const SceneObject& o) { return o.name() == name; }, true);
}

SceneObject* Scene::findPathIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  SceneObject* at = nullptr;
  // For "/A/B" the first round finds root A and the second its child B. A bare "/" skips the loop
  // and gives null. Where siblings share a name, the first one is followed and the others are not
  // tried.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!at) {
      for (const auto& r : roots)
        if (r->name() == part) {
          at = r.get();
          break;
        }
    } else {
      at = at->child(part);
    }
    if (!at) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

void Scene::goLive() {
  if (live_) return;
  // Set before the calls go out, so objects that components attach from inside them are activated
  // too.
  live_ = true;
  structureChanged();
  // Walked by index because a call may add a root, and growing the vector would invalidate
  // iterators.
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    SceneObject& r = *roots_[i];
    if (r.activeSelf()) r.propagateActivation(true);
  }
}

void Scene::collect(SceneObject& o) {
  for (const auto& c : o.components_) {
    Component* p = c.get();
    // The index means something only together with its generation; startPending compares both to
    // tell whether a component has a place in the current order.
    p->record_->orderGeneration = orderGeneration_;
    p->record_->orderIndex = static_cast<std::uint32_t>(order_.size());
    order_.push_back(p);
    const ComponentType& type = p->type();
    const unsigned overridden = type.calls();
    // Direct calls fit one exact class. An object whose dynamic type differs from it goes through
    // the virtual calls instead.
    const bool exact = type.exactClass() && typeid(*p) == *type.exactClass();
    for (int k = 0; k < calls::kWalks; ++k) {
      if (!(overridden & calls::kWalkBits[k])) continue;
      Walk& w = walks_[k];
      const CallRun run = exact && type.callRun(k) ? type.callRun(k) : kVirtualRuns[k];
      w.components.push_back(p);
      // Neighbours with the same run function share a run: functions f, f, g, f give runs ending
      // at 2, 3 and 4. Merging the last f into the first run would break scene order.
      if (w.runs.empty() || w.runs.back().run != run) w.runs.push_back({run, 0});
      w.runs.back().end = static_cast<std::uint32_t>(w.components.size());
    }
  }
  for (const auto& c : o.children_) collect(*c);
}

void Scene::rebuildOrder() {
  ++orderGeneration_;
  order_.clear();
  for (auto& w : walks_) w.clear();
  for (const auto& r : roots_) collect(*r);
  orderDirty_ = false;
}

const std::vector<Component*>& Scene::componentsInOrder() {
  // During a walk or the start step the caller gets the list as it stands. Rebuilding in the start
  // step would renumber the indices that starting_ is sorted by.
  if (orderDirty_ && !walking_ && !inStarts_) rebuildOrder();
  return order_;
}

const Scene::Walk& Scene::walk(int walk) {
  if (orderDirty_ && !walking_) rebuildOrder();
  return walks_[walk];
}

void Scene::startPending(Component& c) {
  if (c.hasFlag(Component::kPendingStart)) return;
  // With indices 2, 5 and 9 in the batch and 5 starting now, a component at 7 is inserted before
  // 9, while one at 3 has been passed and waits in pending_ for the next step.
  if (inStarts_ && c.record_->orderGeneration == orderGeneration_ &&
      c.record_->orderIndex > starting_[startCursor_]->record_->orderIndex) {
    // Step 2 has not reached it yet: it starts in this step, in its place. (Anything added to
    // the tree during the step has no place in this order and starts in the next frame.)
    const auto at = std::upper_bound(starting_.begin() + static_cast<std::ptrdiff_t>(startCursor_) + 1, starting_.end(), &c,
                                     [](const Component* a, const Component* b) { return a->record_->orderIndex < b->record_->orderIndex; });
    starting_.insert(at, &c);
    c.setFlag(Component::kPendingStart, true);
    // No slot in pending_ belongs to it, so forgetPending must find none to clear.
    c.record_->pendingSlot = UINT32_MAX;
    return;
  }
  c.setFlag(Component::kPendingStart, true);
  c.record_->pendingSlot = static_cast<std::uint32_t>(pending_.size());
  pending_.push_back(&c);
}

void Scene::forgetPending(Component& c) {
  if (!c.hasFlag(Component::kPendingStart)) return;
  c.setFlag(Component::kPendingStart, false);
  // The slot can be out of date, since runStarts swaps pending_ away and new entries reuse its
  // positions; hence the check that the entry is this component. Nulling it keeps the other slots
  // valid.
  if (c.record_->pendingSlot < pending_.size() && pending_[c.record_->pendingSlot] == &c) pending_[c.record_->pendingSlot] = nullptr;
}

void Scene::runStarts() {
  if (pending_.empty()) return;
  // The sort below needs current indices.
  if (orderDirty_) rebuildOrder();
  starting_.clear();
  starting_.swap(pending_);
  // Nulls must go before the sort, whose comparison dereferences both sides.
  starting_.erase(std::remove(starting_.begin(), starting_.end(), nullptr), starting_.end());
  std::sort(starting_.begin(), starting_.end(),
            [](const Component* a, const Component* b) { return a->record_->orderIndex < b->record_->orderIndex; });
  inStarts_ = true;
  // The size is read anew each round because startPending may insert into the batch behind the
  // cursor.
  for (startCursor_ = 0; startCursor_ < starting_.size(); ++startCursor_) {
    Component* c = starting_[startCursor_];
    // Cleared even if the component turns out to be disabled and is not started, so that it can be
    // queued again when it is next enabled.
    c->setFlag(Component::kPendingStart, false);
    if (c->isActiveAndEnabled() && !c->hasFlag(Component::kStarted) && !c->destroyed()) {
      // Set ahead of the call, so whatever start does, the check above keeps it from being called
      // twice.
      c->setFlag(Component::kStarted, true);
      runtime_.guarded(*c, "start", [c] { c->start(); });
    }
  }
  inStarts_ = false;
  starting_.clear();
}

void Scene::teardown() {
  if (!live_) return;
  // Disable everything first, then destroy: onDestroy may still look at other objects.
  for (auto& r : roots_)
    if (r->activeInHierarchy()) r->propagateActivation(false);
  for (auto& r : roots_) r->destroyTree();
  // A second teardown, such as the destructor's, now returns at once. The lists cleared below hold
  // plain pointers into the tree being freed.
  live_ = false;
  roots_.clear();
  tagged_.clear();
  taggedDirty_ = true;
  order_.clear();
  for (auto& w : walks_) w.clear();
  pending_.clear();
  toDestroy_.clear();
}

}  // namespace sky
