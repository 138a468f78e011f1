-- Shared by the two runs: the dummy backend with a noise input, and the settings the test sets.
function start_engine()
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  assert(backend, "no dummy backend: is hide-dummy-backend 0 in the config?")
  backend:set_device_name("Uniform White Noise")
  assert(AudioEngine:start(false) == 0, "the dummy backend did not start")
end

-- Away from every default: a count the list does not offer, Normalize off, Smoothing, Polar Circular.
settings = { 3000, 0, 0.25, 3 }
defaults = { 1024, 1, 0.6, 0 }

function scope_plugin(track)
  local i = 0
  while true do
    local p = track:nth_plugin(i)
    if p:isnil() then return nil end
    if p:to_insert():plugin(0):unique_id() == "urn:lumivector:scope" then return p end
    i = i + 1
  end
end

function print_settings(p, what)
  for k = 0, 3 do
    print(string.format("%s %d %.9g", what, k, ARDOUR.LuaAPI.get_processor_param(p, k, true)))
  end
end
