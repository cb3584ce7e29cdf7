-- Pattern matching with captures: find, gsub with a replacement string and a function.
local lines = {}
for i = 1, 2000 do lines[i] = "key" .. i .. " = value" .. i .. " ; comment " .. i end
local text = table.concat(lines, "\n")
local found = 0
for round = 1, 20 do
  for i = 1, 2000 do
    local s, e, k, v = string.find(lines[i], "^(%w+)%s*=%s*(%w+)")
    if k then found = found + 1 end
  end
end
assert(found == 40000)
local swapped, n
for round = 1, 10 do
  swapped, n = string.gsub(text, "(%w+) = (%w+)", "%2 = %1")
end
assert(n == 2000)
local total = 0
for round = 1, 10 do
  string.gsub(text, "value(%d+)", function(d) total = total + tonumber(d) end)
end
assert(total == 10 * 2000 * 2001 / 2)
