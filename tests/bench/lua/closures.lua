-- Closures: making counters over upvalues and calling them, and functions passed as values.
local function counter()
  local n = 0
  return function() n = n + 1 return n end
end
local sum = 0
for i = 1, 200000 do
  local c = counter()
  c()
  sum = sum + c()
end
assert(sum == 400000)
local c = counter()
for i = 1, 2000000 do c() end
assert(c() == 2000001)
local function map(t, f)
  local r = {}
  for i = 1, table.getn(t) do r[i] = f(t[i]) end
  return r
end
local t = {}
for i = 1, 1000 do t[i] = i end
for round = 1, 300 do
  local k = round
  t = map(t, function(x) return x + k - k end)
end
assert(t[1000] == 1000)
