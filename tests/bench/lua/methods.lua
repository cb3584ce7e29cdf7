-- Method calls through two levels of __index: an instance, its class, its base class.
local Base = {}
Base.__index = Base
function Base:value() return self.v end
function Base:add(n) self.v = self.v + n end

local Derived = setmetatable({}, Base)
Derived.__index = Derived
function Derived:double() self:add(self:value()) end

local objects = {}
for i = 1, 100 do objects[i] = setmetatable({v = i}, Derived) end
for round = 1, 10000 do
  for i = 1, 100 do
    local o = objects[i]
    o:add(1)
    o.v = o:value() - 1
  end
end
local one = setmetatable({v = 1}, Derived)
for i = 1, 20 do one:double() end
assert(one.v == 1048576)
assert(objects[7].v == 7)
