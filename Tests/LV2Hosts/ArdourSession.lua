-- Run by ardour7-lua for the Ardour tests, on Ardour's Dummy backend; the environment says what to do.
--   TESSEL_MODE     "create": a new session with one track of TESSEL_CHANNELS channels; a take of
--                   the backend's white noise recorded on it (Ardour's Lua imports no file); the
--                   plug-in TESSEL_URI added before the fader, the parameters TESSEL_PARAMETERS
--                   ("Name=value" lines, names as the plug-in's ports give them) set, the user
--                   preset labelled TESSEL_PRESET (when given) loaded; the session saved.
--                   "reload": the session loaded again and saved as the snapshot "reloaded" (the
--                   plug-in's state as the reloaded instance gives it).
--   TESSEL_SESSION_DIR, TESSEL_SESSION_NAME  the session
-- Each step prints a line "tessel: ..." that the test reads: what failed, the take's files, the
-- parameters' values, the plug-in's latency.

local function say(...) print("tessel:", ...) end
local function fail(text) say("error", text) os.exit(3) end
-- Waits for a condition, polling it every 20 ms, for at most the given seconds.
local function wait_for(condition, seconds)
	for _ = 1, math.floor(seconds * 50) do
		if condition() then return true end
		ARDOUR.LuaAPI.usleep(20000)
	end
	return condition()
end

local mode = os.getenv("TESSEL_MODE")
local dir = os.getenv("TESSEL_SESSION_DIR")
local name = os.getenv("TESSEL_SESSION_NAME")
local uri = os.getenv("TESSEL_URI")

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
if not backend then fail("no Dummy backend") end
backend:set_device_name("Uniform White Noise")

local function the_plugin(session)
	for route in session:get_tracks():iter() do
		local processor = route:nth_plugin(0)
		if not processor:isnil() then return route, processor end
	end
	fail("the plug-in is not on the track")
end

local function report_parameters(processor)
	local plugin = processor:to_insert():plugin(0)
	for j = 0, plugin:parameter_count() - 1 do
		local port, refs = plugin:nth_parameter(j, true)
		if refs[2] and plugin:parameter_is_input(port) and plugin:parameter_is_control(port) then
			local value = ARDOUR.LuaAPI.get_processor_param(processor, j, true)
			say("parameter", plugin:parameter_label(port) .. "=" .. string.format("%.9g", value))
		end
	end
	say("latency", processor:signal_latency())
end

if mode == "create" then
	local channels = tonumber(os.getenv("TESSEL_CHANNELS"))
	local session = create_session(dir, name, 48000)
	if not session then fail("could not create the session") end
	-- The take plays as recorded: no fades at the region's ends.
	session:cfg():set_use_region_fades(false)
	local tracks = session:new_audio_track(channels, 2, nil, 1, "Tessel", ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true)
	local track = tracks:front()
	if track:input():n_ports():n_audio() ~= channels then fail("the track has not " .. channels .. " inputs") end

	-- A take of about a second and a half of the backend's noise.
	track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
	session:maybe_enable_record(false)
	session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	if not wait_for(function() return session:transport_sample() >= 72000 end, 300) then fail("the transport did not roll") end
	session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	if not wait_for(function() return not session:transport_rolling() and track:playlist():region_list():size() == 1 end, 300) then
		fail("the take was not written")
	end
	track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
	for region in track:playlist():region_list():iter() do
		local audio = region:to_audioregion()
		audio:set_fade_in_active(false)
		audio:set_fade_out_active(false)
		say("take", region:position():samples(), region:length():samples())
		for n = 0, audio:n_channels() - 1 do
			say("source", region:source(n):to_filesource():path())
		end
	end

	local processor = ARDOUR.LuaAPI.new_plugin(session, uri, ARDOUR.PluginType.LV2, "")
	if processor:isnil() then fail("could not instantiate " .. uri) end
	if not track:add_processor_by_index(processor, 0, nil, true) then fail("could not add the plug-in") end
	local plugin = processor:to_insert():plugin(0)

	local preset = os.getenv("TESSEL_PRESET") or ""
	if preset ~= "" then
		local record = plugin:preset_by_label(preset)
		if not record then fail("no preset labelled " .. preset) end
		if not plugin:load_preset(record) then fail("could not load the preset " .. preset) end
		say("preset", preset)
	end

	for line in (os.getenv("TESSEL_PARAMETERS") or ""):gmatch("[^\n]+") do
		local label, value = line:match("^(.-)=(.*)$")
		local found = false
		for j = 0, plugin:parameter_count() - 1 do
			local port, refs = plugin:nth_parameter(j, true)
			if refs[2] and plugin:parameter_is_input(port) and plugin:parameter_label(port) == label then
				if not ARDOUR.LuaAPI.set_processor_param(processor, j, tonumber(value)) then fail("could not set " .. label) end
				found = true
			end
		end
		if not found then fail("no parameter " .. label) end
	end
	report_parameters(processor)
	if session:save_state("", false, false, false, false, false) ~= 0 then fail("could not save") end
	say("saved")
	close_session()
elseif mode == "reload" then
	local session = load_session(dir, name)
	if not session then fail("could not load the session") end
	local route, processor = the_plugin(session)
	report_parameters(processor)
	if session:save_state("reloaded", false, false, false, false, false) ~= 0 then fail("could not save") end
	say("saved")
	close_session()
else
	fail("TESSEL_MODE must be create or reload")
end
