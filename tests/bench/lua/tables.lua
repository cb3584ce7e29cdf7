-- Table fill and sum: array part, hash part with string keys, and records.
local n = 1000000
local t = {}
for i = 1, n do t[i] = i end
local s = 0
for i = 1, n do s = s + t[i] end
assert(s == n * (n + 1) / 2)
local h = {}
for i = 1, 100000 do h["k" .. i] = i end
local hs = 0
for k, v in pairs(h) do hs = hs + v end
assert(hs == 100000 * 100001 / 2)
local points = {}
for i = 1, 200000 do points[i] = {x = i, y = -i} end
local total = 0
for i = 1, table.getn(points) do
  local p = points[i]
  total = total + p.x + p.y
end
assert(total == 0)
