-- wrk script of the server load benchmark: each thread sends the paths of its own file
-- (PREFIX.<thread number>, one a line, written by bench_signed_requests), starting over at
-- the end, and the summary is printed as one line the driver script reads back.
--
--   wrk -s requests.lua URL -- PREFIX
--
-- Reading a line per request keeps the client's share of the work small and the same for
-- every target, whatever the table's size.

local threads = {}

function setup(thread)
    thread:set("id", #threads)
    table.insert(threads, thread)
end

function init(args)
    local name = args[1] .. "." .. id
    lines = assert(io.open(name, "r"), "cannot read " .. name)
    wraps = 0
end

function request()
    local path = lines:read("*l")
    if path == nil then
        -- Past the end: every later line is one this thread has sent before.
        wraps = wraps + 1
        lines:seek("set", 0)
        path = lines:read("*l")
    end
    return wrk.format("GET", path)
end

function done(summary, latency, requests)
    local e = summary.errors
    local socket = e.connect + e.read + e.write + e.timeout
    local seconds = summary.duration / 1e6
    local wrapped = 0
    for _, thread in ipairs(threads) do
        wrapped = wrapped + thread:get("wraps")
    end
    -- rate, p50, p90, p99 (milliseconds), error answers (status 400 and above), socket
    -- errors, requests, times a thread started its file over
    io.write(string.format("RESULT %.1f %.3f %.3f %.3f %d %d %d %d\n",
        summary.requests / seconds,
        latency:percentile(50) / 1000, latency:percentile(90) / 1000,
        latency:percentile(99) / 1000, e.status, socket, summary.requests, wrapped))
end
