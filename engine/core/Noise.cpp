#include "engine/core/Random.h"
namespace engine { float PerlinNoise(float, float) { return 0.5f; } }
