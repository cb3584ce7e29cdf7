-- Coroutines: a generator resumed many times, and many short-lived coroutines.
local gen = coroutine.wrap(function()
  local i = 0
  while true do
    i = i + 1
    coroutine.yield(i)
  end
end)
local s = 0
for i = 1, 1000000 do s = s + gen() end
assert(s == 1000000 * 1000001 / 2)
local done = 0
for i = 1, 50000 do
  local co = coroutine.create(function(a, b)
    local c = coroutine.yield(a + b)
    return c * 2
  end)
  local _, x = coroutine.resume(co, i, 1)
  local _, y = coroutine.resume(co, x)
  done = done + y
end
assert(done > 0)
