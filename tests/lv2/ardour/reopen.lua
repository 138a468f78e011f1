-- Second run: the saved session again; the settings as they were saved, and noise through the track.
dofile(os.getenv("LUMI_ARDOUR_SCRIPTS") .. "/common.lua")
start_engine()
local s = load_session(os.getenv("LUMI_ARDOUR_SESSION"), "scope")
assert(s, "the session did not load")
local track = nil
for t in s:get_tracks():iter() do track = track or t end
assert(track, "the session has no track")
print("track", track:name(), track:n_inputs():n_audio(), track:n_outputs():n_audio())
local p = scope_plugin(track)
assert(p, "the plug-in is not on the track")
print("active", p:active())
print_settings(p, "restored")
-- The backend's first two capture ports into the track, whatever auto-connection did.
local _, found = AudioEngine:get_backend_ports("", ARDOUR.DataType("audio"), ARDOUR.PortFlags.IsOutput | ARDOUR.PortFlags.IsPhysical, C.StringVector())
local capture = found[4]
print(string.format("capture ports %d", capture:size()))
track:input():disconnect_all(nil)
for ch = 0, 1 do
  print(string.format("connect %d %d", ch, track:input():connect(track:input():audio(ch), capture:at(ch), nil)))
end
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1000000)
-- The level going into the track and coming out after the plug-in (and a fader at 0 dB), each
-- once the meter shows the noise: the backend's ports connect and the transport rolls in their time.
local function peaks()
  local m = track:peak_meter()
  return m:meter_level(0, ARDOUR.MeterType.MeterPeak), m:meter_level(1, ARDOUR.MeterType.MeterPeak)
end
for _, point in ipairs({ { "input", ARDOUR.MeterPoint.MeterInput }, { "output", ARDOUR.MeterPoint.MeterPostFader } }) do
  track:set_meter_point(point[2])
  ARDOUR.LuaAPI.usleep(300000)
  local left, right = peaks()
  for _ = 1, 50 do
    if left > -40 and right > -40 then break end
    ARDOUR.LuaAPI.usleep(200000)
    left, right = peaks()
  end
  print(string.format("peak %s 0 %.2f", point[1], left))
  print(string.format("peak %s 1 %.2f", point[1], right))
end
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
close_session()
print("reopened")
quit()
