// The engine library itself only gathers its modules; this unit gives the
// archive one object of its own so that every linker accepts it.
namespace engine {
const char* EngineName() { return "brinevale-engine"; }
}  // namespace engine
